#include "vb/decimal_digits.h"

#include <charconv>
#include <cmath>

namespace vb::detail {
namespace {

template <typename Float>
SignificantDigits digits_of(Float value, int count) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                std::chars_format::scientific, count - 1);
    // The text is "d.ddde±xx" (or "de±xx" for one digit).
    SignificantDigits out;
    const char* p = buffer;
    for (; p < result.ptr && *p != 'e'; ++p) {
        if (*p != '.') out.digits += *p;
    }
    int exponent = 0;
    if (p < result.ptr) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), result.ptr, exponent);
    out.exponent = exponent;
    return out;
}

}  // namespace

SignificantDigits significant_digits(double value, int count) {
    return digits_of(value, count);
}
SignificantDigits significant_digits(float value, int count) {
    return digits_of(value, count);
}

}  // namespace vb::detail
