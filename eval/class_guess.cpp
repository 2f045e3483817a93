#include "eval/class_guess.h"

#include <cmath>

#include "eval/class_limits.h"

namespace eval {

namespace {

bool within(float value, double limit) {
    return std::fabs(static_cast<double>(value)) < limit;
}

}  // namespace

std::optional<int> guess_metering_class(std::span<const float, 10> ratio_errors,
                                        std::span<const float, 10> phase_errors,
                                        bool lower_burden_mode) {
    for (const ClassLimits& c : kMeteringClasses) {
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
    for (const RatioOnlyClass& c : kRatioOnlyClasses) {
        if (rated_current_within(c.ratio)) return c.list_index;
    }
    return std::nullopt;
}

}  // namespace eval
