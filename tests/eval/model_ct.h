#pragma once
// Excitation curves of simulated CTs (the simulator's core model), measured as the test set
// delivers them: 35 points from the voltage that draws 10 A rms (the set's current limit, a
// little above the knee) down to a 40th of it, highest point first, with rms and peak current,
// remanent flux and inductance per point.

#include <array>
#include <cmath>
#include <numbers>

#include "eval/excitation_curve.h"
#include "sim/boards/ct_model.h"

namespace eval_test {

struct ModelCurve {
    static constexpr int kPoints = 35;
    std::array<float, kPoints> ipeak{}, irms{}, urms{}, remanence{}, inductance{};
    int uin = kPoints - 1;

    eval::ExcitationCurve view() const { return {ipeak, irms, urms, uin}; }
};

struct ModelCt {
    double knee = 100;        // V rms at 50 Hz
    double inductance = 20;   // H, unsaturated
    double exponent = 30;     // steepness above the knee
    double remanence = 0.06;  // remanent flux as a share of the peak flux
    double frequency = 50;

    sim::CtModel model() const {
        sim::CtModel ct;
        ct.core.knee_voltage = knee;
        ct.core.rated_frequency = frequency;
        ct.core.unsaturated_inductance = inductance;
        ct.core.saturation_exponent = exponent;
        return ct;
    }

    // Peak over rms current: that of a sine below the knee, growing as the core saturates.
    double crest(double volts) const {
        const double s = std::pow(volts / knee, exponent);
        return std::numbers::sqrt2 * (1 + 0.6 * s / (1 + s));
    }

    ModelCurve curve() const {
        const sim::CtModel ct = model();
        ModelCurve c;
        const double w = 2 * std::numbers::pi * frequency;
        const double top = ct.core.voltage_for_current(10.0, frequency);
        for (int i = 0; i < ModelCurve::kPoints; ++i) {
            const double u = top * std::pow(1 / 40.0, i / (ModelCurve::kPoints - 1.0));
            const double rms = ct.magnetising_current(u, frequency);
            const auto at = static_cast<std::size_t>(i);
            c.urms[at] = static_cast<float>(u);
            c.irms[at] = static_cast<float>(rms);
            c.ipeak[at] = static_cast<float>(rms * crest(u));
            c.remanence[at] = static_cast<float>(remanence * std::numbers::sqrt2 * u / w);
            c.inductance[at] =
                static_cast<float>(1.4142 * c.urms[at] / (c.ipeak[at] * 6.28318 * frequency));
        }
        return c;
    }

    // The model's peak current at a voltage (A).
    double peak_current(double volts) const {
        return model().magnetising_current(volts, frequency) * crest(volts);
    }
    double rms_current(double volts) const { return model().magnetising_current(volts, frequency); }
};

}  // namespace eval_test
