#pragma once
// Magnetising characteristic of an iron core: the rms magnetising current that an rms winding
// voltage draws. Below the knee the core behaves as its unsaturated inductance; above it the
// current grows with a high power of the voltage. The knee voltage scales with frequency
// (a fixed knee flux).

namespace sim {

struct ExcitationCurve {
    double knee_voltage = 100.0;           // V rms at the rated frequency
    double rated_frequency = 50.0;         // Hz
    double unsaturated_inductance = 20.0;  // H
    double saturation_exponent = 12.0;     // steepness above the knee
    // The remanent flux the core keeps once driven deep into saturation, as a share of the
    // knee's peak flux: a real core's stays well below it.
    double saturation_remanence = 0.5;

    // Magnetising current [A rms] at winding voltage `volts` [V rms] and `frequency` [Hz].
    // Non-positive or non-finite inputs draw no current.
    double magnetising_current(double volts, double frequency) const;

    // The winding voltage that draws `amps`, found by bisection (inverse of the above).
    double voltage_for_current(double amps, double frequency) const;

    double knee_at(double frequency) const { return knee_voltage * frequency / rated_frequency; }

    // Remanent flux [Wb] left after the core was magnetised at `volts` [V rms] and `frequency`
    // [Hz]: it grows with the peak flux sqrt(2) U / w and levels off at the saturation
    // remanence, psi_r = share psi_k tanh(psi / psi_k) with psi_k the knee's peak flux.
    double remanent_flux(double volts, double frequency) const;
};

}  // namespace sim
