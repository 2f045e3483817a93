/*
 * Turns unusable texts and divisions into an empty optional, so callers test for a value instead
 * of catching vb::RuntimeError.
 */
#include "eval/number_text.h"

#include <cmath>

#include "vb/vb.h"

namespace eval {

std::optional<double> whole_number(std::string_view text) {
    try {
        return vb::CDbl(text);
    } catch (const vb::RuntimeError&) {
        return std::nullopt;
    }
}

std::optional<double> quotient(double numerator, double denominator) {
    if (denominator == 0) return std::nullopt;
    const double q = numerator / denominator;
    // A tiny divisor can still overflow the quotient to infinity.
    if (!std::isfinite(q)) return std::nullopt;
    return q;
}

}  // namespace eval
