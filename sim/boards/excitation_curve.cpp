#include "sim/boards/excitation_curve.h"

#include <cmath>
#include <numbers>

namespace sim {

double ExcitationCurve::magnetising_current(double volts, double frequency) const {
    if (!(volts > 0.0) || !(frequency > 0.0) || !std::isfinite(volts) || !(knee_voltage > 0.0) ||
        !(unsaturated_inductance > 0.0) || !(rated_frequency > 0.0)) {
        return 0.0;
    }
    const double reactance = 2.0 * std::numbers::pi * frequency * unsaturated_inductance;
    const double relative = volts / knee_at(frequency);
    return volts / reactance * (1.0 + std::pow(relative, saturation_exponent));
}

double ExcitationCurve::remanent_flux(double volts, double frequency) const {
    if (!(volts > 0.0) || !(frequency > 0.0) || !std::isfinite(volts) || !(knee_voltage > 0.0) ||
        !(rated_frequency > 0.0)) {
        return 0.0;
    }
    const double peak_flux = std::numbers::sqrt2 * volts / (2.0 * std::numbers::pi * frequency);
    const double knee_flux =
        std::numbers::sqrt2 * knee_voltage / (2.0 * std::numbers::pi * rated_frequency);
    return saturation_remanence * knee_flux * std::tanh(peak_flux / knee_flux);
}

double ExcitationCurve::voltage_for_current(double amps, double frequency) const {
    if (!(amps > 0.0) || !std::isfinite(amps)) return 0.0;
    double low = 0.0;
    double high = knee_at(frequency);
    for (int i = 0; i < 200 && magnetising_current(high, frequency) < amps; ++i) high *= 2.0;
    for (int i = 0; i < 100; ++i) {
        const double mid = 0.5 * (low + high);
        (magnetising_current(mid, frequency) < amps ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

}  // namespace sim
