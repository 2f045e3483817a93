#include "eval/class_guess.h"

#include <cmath>

namespace eval {

namespace {

constexpr int kClass3Index = 7;
constexpr int kClass5Index = 8;

bool within(float value, double limit) {
    return std::fabs(static_cast<double>(value)) < limit;
}

}  // namespace

std::optional<int> guess_metering_class(std::span<const float, 10> ratio_errors,
                                        std::span<const float, 10> phase_errors,
                                        bool lower_burden_mode, const ClassLimitTable& classes) {
    for (const ClassLimits& c : classes) {
        const std::size_t points = c.ratio.size();
        std::size_t passed = 0;
        for (std::size_t i = 0; i < points; ++i) {
            bool ok = within(ratio_errors[i], c.ratio[i]) && within(phase_errors[i], c.phase[i]);
            if (lower_burden_mode) {
                ok = ok && within(ratio_errors[i + 5], c.ratio[i]) &&
                     within(phase_errors[i + 5], c.phase[i]);
            }
            if (ok) ++passed;
        }
        if (passed == points) return c.list_index;
    }
    auto rated_current_within = [&](double limit) {
        return within(ratio_errors[1], limit) &&
               (!lower_burden_mode || within(ratio_errors[6], limit));
    };
    if (rated_current_within(3.0)) return kClass3Index;
    if (rated_current_within(5.0)) return kClass5Index;
    return std::nullopt;
}

}  // namespace eval
