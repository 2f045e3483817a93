#pragma once
// Equivalent circuit of a current transformer under test: the winding resistance Rct in series
// with the burden, driven from the secondary side by a source behind a series resistance.
// Arguments and results are 32-bit floats; the named intermediate quantities are kept as
// 32-bit floats too, while roots, angles and the divisions feeding them are worked in 64 bits.
//
// Arithmetic faults are run-time errors (vb::RuntimeError), which the callers' error regimes
// handle: a zero divisor (rated secondary current, frequency, loop resistance, rated ratio,
// turns ratio) raises 11 (6 for 0/0), the root of a negative number (a power factor above 1)
// raises 5, and a result or kept intermediate beyond the single range or not a number raises 6.

namespace eval {

// Ratio error in percent at the secondary current is, from the exciting current ie measured at
// the source amplitude u with the phase times t1, t2 at frequency f; a is the measured turns
// ratio, b the rated ratio. Burdens below 5 VA count as purely resistive.
float ct_ratio_error(float rct, float va, float in, float is, float pf, float ie, float u, float t1,
                     float a, float b, float t2, float f);

// Phase displacement in minutes of arc (never negative) for the same quantities.
float ct_phase_error(float rct, float va, float in, float is, float pf, float ie, float u, float t1,
                     float t2, float f);

// EMF that drives the current k through the winding and the burden (5 VA rule applied).
float loop_emf(float rct, float va, float in, float k, float pf);

// Impedance of winding plus burden; the power factor is used as given, also below 5 VA.
float loop_impedance(float rct, float va, float in, float pf);

// EMF behind the series resistance r: the voltage u at the angle given by t1, t2 and f (limited
// to 0..90 degrees) less the in-phase drop r * i.
float emf_after_drop(float r, float i, float u, float t1, float t2, float f);

}  // namespace eval
