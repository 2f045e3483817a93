#pragma once
// A voltage transformer as the test set sees it: ratio, wiring, and the magnetising
// characteristic of its secondary winding (the secondary excitation test).

#include "sim/boards/excitation_curve.h"
#include "sim/boards/wiring.h"

namespace sim {

struct PtModel {
    double ratio = 100.0;  // primary over secondary voltage (10 kV / 100 V)
    ExcitationCurve secondary_core{150.0, 50.0, 50.0, 10.0};
    Wiring wiring = Wiring::Correct;
    double secondary_resistance = 0.3;  // secondary winding [ohm]

    // Secondary voltage for a primary voltage (signed by the wiring; 0 when open).
    double secondary_voltage(double primary_volts) const;
    // Primary voltage that a secondary drive produces (the test set drives the low side).
    double primary_voltage(double secondary_volts) const;
    // Magnetising current of the secondary winding [A rms] at `volts` [V rms].
    double magnetising_current(double volts, double frequency) const {
        return secondary_core.magnetising_current(volts, frequency);
    }
};

}  // namespace sim
