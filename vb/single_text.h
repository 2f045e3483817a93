#pragma once
// Text of a single-precision value as VB's CStr writes it, and the decimal round trip that the
// displays of ratio and phase errors rely on.

#include <string>

namespace vb {

// CStr of a Single: the value rounded to 7 significant digits (correctly, from its exact binary
// value), trailing zeros dropped. For every single that has a text of at most 7 significant
// digits reading back to it, this is the shortest such text. Fixed notation with a leading
// zero ("0.5", "-0.25", "1234567"), and "1.5E-05" / "1E+07" notation when the decimal
// exponent is below -4 or at least 7 (the mantissa as above, "E", a sign and at least two
// exponent digits). Zero (also -0) is "0". Infinite and NaN print as "Inf", "-Inf", "NaN".
std::string single_to_text(float value);

// single_to_text read back as a double: 204.99998f gives 205.0, 0.1f gives 0.1.
double single_round_trip(float value);

// Display truncation to thousandths: v × 1000 rounded to a single, taken through the decimal
// round trip, truncated toward zero and divided by 1000. The round trip makes a product such
// as 204.99998 count as 205, so 0.204999983f gives 0.205; 0.12345 gives 0.123 and -0.0567
// gives -0.056.
double truncate_thousandths(float value);

}  // namespace vb
