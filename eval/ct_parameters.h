#pragma once
// Parameters of the CT's equivalent circuit read off the excitation curve: the winding
// resistance at 75 degC, the unsaturated inductance Lu, the secondary time constant Ts, the
// remanence factor Kr and the saturated inductance Ls.
//
//   Rct75 = Rct * 309.5 / (T + 234.5)
//   Lu    = mean over 101 voltages U from 0.2 Uk to 0.9 Uk of 1.4142 U / (w I(U))
//   Ts    = Lu / (cos phi * S / In^2 + Rct75)
//   Kr    = psi_r(Uk) / psi_k,  psi_k = 1.4142 Uk / w
//   Ls    = 1.4142 (U(Ia) - U(Ib)) / (w (Ia - Ib)),  Ia = 5 Ik (at most the highest peak
//           current), Ib = Ia - (Ia - Ik) / 3
// with (Uk, Ik) the knee on the peak-current axis, I(U) and U(I) the curve of peak current over
// rms voltage (one point per voltage: a point measured twice is read once), w = 6.28318 f with f
// the frequency the curve was measured at. The constants are used to exactly these digits.

#include <optional>
#include <span>
#include <string_view>

#include "eval/excitation_curve.h"
#include "eval/knee_point.h"

namespace eval {

// 50 for the rated-frequency text "50Hz", else 60.
int rated_frequency(std::string_view combo8_text);

// Angular frequency of the inductances of a point and of Ls: the constant 314.159 at 50 Hz,
// 6.28318 f otherwise (so that a 60 Hz CT's Ls agrees with its Lu and Kr).
double inductance_omega(double frequency);

// Rct referred to 75 degC; the temperature is the whole text of its member. Nothing when that
// text is not a number or the temperature is -234.5 degC.
std::optional<double> rct_at_75(double rct, std::string_view temperature_text);

struct CtParameterInput {
    ExcitationCurve curve;
    std::span<const float> exc_remanence;  // remanent flux per point (Wb), highest point first
    float uin_single = 0;
    double frequency = 50;  // f: the frequency the curve was measured at (Hz)
    std::optional<double> rct75;
    // Rated values, whole texts of their members (S in VA, In in A, cos phi).
    std::string_view rated_va;
    std::string_view rated_isn;
    std::string_view rated_pf;
};

struct CtParameters {
    KneePoint peak_knee;      // (Uk, Ik) on the peak-current axis
    bool lu_data_ok = false;  // the curve reaches down to 0.2 Uk
    std::optional<double> lu, ts, kr, ls;
};

// The parameters for a curve with a knee under the operator's standard; each is left out when
// the curve or the rated values give it no value (no peak-current knee, a curve that does not
// reach 0.2 Uk, a zero interpolated current, a denominator of 0, a rated text that is not a
// number).
CtParameters ct_parameters(const CtParameterInput& in);

}  // namespace eval
