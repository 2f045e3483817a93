#pragma once
// Conversions between texts and numbers as VB does them.

#include <cstdint>
#include <string_view>

namespace vb {

// Leading number of a text (VB Val): blanks, tabs and line feeds are skipped wherever they
// stand, then an optional sign, digits, one point, digits and an optional exponent (E or D)
// are taken; reading stops at the first other character. "50Hz" 50, "?" 0, "" 0, " 1 2" 12,
// "-.5" -0.5, "1.5E3" 1500, "1E" 1. Never raises: a number beyond the double range reads as
// the largest finite double of its sign (VB would raise error 6 here; the texts read this way
// come from files and entry boxes, in handlers that catch nothing).
double Val(std::string_view text);

// Whole-text conversions: the text, blanks around it allowed, must be one number (sign, digits,
// one point, digits, exponent E or D); anything else raises error 13, a number beyond the
// target's range error 6. Group separators, currency signs and "&H" are not accepted.
double CDbl(std::string_view text);
float CSng(std::string_view text);

// Nearest integer, a half going to the even neighbour; out of range or NaN raises error 6.
std::int16_t CInt(double value);
std::int32_t CLng(double value);

}  // namespace vb
