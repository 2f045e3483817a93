#pragma once
// Internal: the leading significant decimal digits of a binary floating-point value, correctly
// rounded from its exact value. Shared by Format and the single-to-text conversion.

#include <string>

namespace vb::detail {

// |value| = d0.d1d2... × 10^exponent, with `count` digits (ties of the exact value go to even).
// value must be finite; zero gives all zeros with exponent 0.
struct SignificantDigits {
    std::string digits;
    int exponent = 0;
};

SignificantDigits significant_digits(double value, int count);
SignificantDigits significant_digits(float value, int count);

}  // namespace vb::detail
