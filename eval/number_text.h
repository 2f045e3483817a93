#pragma once
// Numbers read from the texts of the entry and result boxes.

#include <optional>
#include <string_view>

namespace eval {

// The whole text as one number (blanks around it allowed); nothing when it is not one ("?",
// "", "5P") or lies beyond the double range.
std::optional<double> whole_number(std::string_view text);

// A finite, non-zero quotient; nothing for a zero divisor or a result that is not a finite
// number.
std::optional<double> quotient(double numerator, double denominator);

}  // namespace eval
