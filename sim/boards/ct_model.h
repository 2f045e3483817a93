#pragma once
// A current transformer as the test set sees it: turns ratio, secondary winding resistance,
// a saturating magnetising branch, the connected burden and the wiring.

#include <complex>

#include "sim/boards/excitation_curve.h"
#include "sim/boards/wiring.h"

namespace sim {

struct CtModel {
    double turns_ratio = 200.0;        // secondary turns per primary turn (1000 A / 5 A)
    double winding_resistance = 0.5;   // secondary winding [ohm]
    double burden_ohm = 0.4;           // connected burden, magnitude [ohm]
    double burden_power_factor = 0.8;  // cos phi of the burden
    ExcitationCurve core{};
    Wiring wiring = Wiring::Correct;

    // Magnetising current [A rms] at secondary EMF `emf` [V rms].
    double magnetising_current(double emf, double frequency) const {
        return core.magnetising_current(emf, frequency);
    }

    // Secondary burden as a complex impedance (inductive for a lagging power factor).
    std::complex<double> burden() const;

    // Secondary current phasor for a primary current phasor, through winding and burden; the
    // magnetising current is taken off the ideal current (the source of the ratio error and the
    // phase displacement). Wiring: reversed flips the sign, open gives 0.
    std::complex<double> secondary_current(std::complex<double> primary, double frequency) const;

    // DC current [A] that `volts` [V] drives through the winding and a series resistance.
    double dc_current(double volts, double series_ohm) const;

    // Ratio error [%] and phase displacement [minutes, leading positive] at a primary current.
    double ratio_error_percent(double primary_amps, double frequency) const;
    double phase_displacement_minutes(double primary_amps, double frequency) const;
};

}  // namespace sim
