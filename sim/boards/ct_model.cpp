#include "sim/boards/ct_model.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {

std::complex<double> CtModel::burden() const {
    const double pf = std::clamp(burden_power_factor, 0.0, 1.0);
    return std::polar(burden_ohm, std::acos(pf));
}

std::complex<double> CtModel::secondary_current(std::complex<double> primary,
                                                double frequency) const {
    const double sign = wiring_sign(wiring);
    if (sign == 0.0 || !(turns_ratio > 0.0)) return {0.0, 0.0};
    const std::complex<double> ideal = primary / turns_ratio;
    const std::complex<double> loop = winding_resistance + burden();
    // Is = ideal - Ie(E), E = Is * loop, Ie lagging E by 90 degrees. The magnetising admittance
    // depends on |E|, so iterate with damping until the current settles.
    std::complex<double> is = ideal;
    for (int i = 0; i < 200; ++i) {
        const std::complex<double> emf = is * loop;
        const double e = std::abs(emf);
        const double im = magnetising_current(e, frequency);
        const std::complex<double> admittance =
            e > 0.0 ? std::complex<double>(0.0, -im / e) : std::complex<double>(0.0, 0.0);
        const std::complex<double> next = ideal / (1.0 + loop * admittance);
        if (std::abs(next - is) <= 1e-12 * (1.0 + std::abs(ideal))) {
            is = next;
            break;
        }
        is = 0.5 * (is + next);
    }
    return sign * is;
}

double CtModel::dc_current(double volts, double series_ohm) const {
    if (wiring == Wiring::Open) return 0.0;
    const double total = winding_resistance + std::max(series_ohm, 0.0);
    return total > 0.0 ? volts / total : 0.0;
}

double CtModel::ratio_error_percent(double primary_amps, double frequency) const {
    const std::complex<double> is = secondary_current({primary_amps, 0.0}, frequency);
    if (primary_amps == 0.0) return 0.0;
    return (turns_ratio * std::abs(is) - primary_amps) / primary_amps * 100.0;
}

double CtModel::phase_displacement_minutes(double primary_amps, double frequency) const {
    const std::complex<double> is = secondary_current({primary_amps, 0.0}, frequency);
    if (std::abs(is) == 0.0) return 0.0;
    return std::arg(is * wiring_sign(wiring)) * 180.0 / std::numbers::pi * 60.0;
}

}  // namespace sim
