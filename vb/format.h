#pragma once
// VB Format with digit patterns.

#include <concepts>
#include <string>
#include <string_view>

namespace vb {

// Patterns of "0" and "#" with at most one ".", e.g. "#0.0000", "##0.0#####", "#.##":
// - "0" always prints a digit, "#" only a significant one: the integer part shows at least as
//   many digits as the pattern has from its first "0" to the point ("#0" of 0 gives "0",
//   "#.##" of 0.5 gives ".5"); the fraction shows the digits up to the last "0" after the point
//   and at most as many as the pattern has after the point, trailing zeros beyond the "0"s
//   dropped ("##0.0#####" of 1.25 gives "1.25");
// - the point is printed whenever the pattern has one ("0." of 5 gives "5.");
// - no group separators; a leading "-" for negative values, except when the printed digits
//   are all zero (-0.0001 with "#0.000" gives "0.000");
// - rounding is half away from zero on the decimal value: the double is first written with
//   15 significant digits (correctly rounded from its exact binary value, which is the
//   precision a double is shown with), and that decimal text is rounded to the pattern's
//   digits. So 2.675 gives "2.68" with "#0.00" although the nearest double lies a little
//   below 2.675, exactly as the operator who typed 2.675 expects.
// Other characters in the pattern are ignored. Infinite and NaN values (which VB cannot
// produce) print as "Inf", "-Inf" and "NaN".
std::string Format(double value, std::string_view pattern);

// Integers (also the literal 0, which would otherwise be taken for a null text).
template <std::integral Int>
std::string Format(Int value, std::string_view pattern) {
    return Format(static_cast<double>(value), pattern);
}

// Format of a text: a text that is a number as a whole (blanks around allowed) is formatted
// as that number; any other text comes back unchanged (Format("?", "#0.0") is "?").
std::string Format(std::string_view text, std::string_view pattern);
inline std::string Format(const char* text, std::string_view pattern) {
    return Format(std::string_view(text), pattern);
}
inline std::string Format(const std::string& text, std::string_view pattern) {
    return Format(std::string_view(text), pattern);
}

}  // namespace vb
