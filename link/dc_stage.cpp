#include "link/dc_stage.h"

#include "link/reading.h"

namespace zlink {

std::optional<double> referred_resistance(double r, double from_celsius, double to_celsius) {
    const double divisor = from_celsius + kCopperInverseCoefficient;
    if (divisor == 0) return std::nullopt;
    return r * (to_celsius + kCopperInverseCoefficient) / divisor;
}

DcCheckVerdict judge_dc_check(float dc_current, float check_current, double winding_ohm,
                              double loop_ohm) {
    // The conditions to go on, as they are stated: a current, a quotient or a resistance that
    // is no reading meets neither and stops the run.
    const float k = dc_current / check_current;
    const bool currents_read = is_reading(dc_current) && is_reading(check_current);
    if (!(currents_read && is_reading(k) && k > 1.5f)) return DcCheckVerdict::LowInductance;
    if (!(winding_ohm <= 200 && is_reading(loop_ohm))) return DcCheckVerdict::HighResistance;
    return DcCheckVerdict::Demagnetise;
}

float demagnetisation_limit(float loop_resistance, std::int16_t power_level) {
    float limit = (loop_resistance + 0.1f) * static_cast<float>(power_level);
    if (power_level == 4) {
        if (limit > 100.0f) limit = 100.0f;
    } else if (loop_resistance <= 40 && limit > 120.0f) {
        limit = 120.0f;
    } else if (limit > 160.0f) {
        limit = 160.0f;
    }
    return limit;
}

DemagnetisationBlock demagnetisation_block(double winding_ohm, bool pt_page_shown) {
    float x1 = 1250.0f;
    float x2 = 20000.0f;
    if (winding_ohm < 1) {
        x1 = 313.0f;
        x2 = 8000.0f;
    } else if (winding_ohm < 5) {
        x1 = 500.0f;
        x2 = 8000.0f;
    } else if (winding_ohm < 10) {
        x1 = 750.0f;
        x2 = 12000.0f;
    } else if (winding_ohm < 50) {
        x1 = 1000.0f;
        x2 = 16000.0f;
    }
    const bool slow = !pt_page_shown && winding_ohm < 1;
    if (pt_page_shown) x1 = 380.0f;
    return {{120.0f, 1.0f, 0.5f, x1, 313.0f, 1.0f, 3.0f, 5.0f, x2, 500.0f}, slow};
}

std::array<float, 8> excitation_block(bool pt_page_shown) {
    const float a = pt_page_shown ? 313.0f : 250.0f;
    const float b = pt_page_shown ? 188.0f : 125.0f;
    return {120.0f, 1.0f, 0.5f, a, b, 1.0f, 3.0f, 5.0f};
}

std::vector<int> tabs_locked_by_excitation_run(int tab_shown) {
    switch (tab_shown) {
        case 2:
            return {0, 3, 4, 5, 6, 7};
        case 3:
            return {0, 2, 4, 5, 6, 7};
        case 4:
            return {0, 2, 3, 5, 6, 7};
        case 5:
            return {0, 2, 3, 4, 6, 7};
        default:
            return {0, 2, 3, 4, 5, 6, 7};
    }
}

}  // namespace zlink
