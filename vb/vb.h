#pragma once
// VB-compatible helpers. The declarations here are the API every subsystem uses;
// the implementations live beside it, one file per concern.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vb {

// ---- run-time errors (error.cpp) ----
inline constexpr int kOverflow = 6;
inline constexpr int kSubscriptOutOfRange = 9;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kTypeMismatch = 13;

class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(int number);
    int number() const { return number_; }

private:
    int number_;
};

[[noreturn]] void raise(int number);

// ---- conversions (convert.cpp) ----
double Val(std::string_view text);                 // leading number; "50Hz" 50, "?" 0, " 1 2" 12
double CDbl(std::string_view text);                // whole text must be a number, else error 13
float CSng(std::string_view text);                 // whole text, rounded to single
std::int16_t CInt(double value);                   // round half to even; error 6 on overflow
std::int32_t CLng(double value);                   // round half to even; error 6 on overflow

// ---- number texts (format.cpp) ----
// Patterns of "0" and "#" with at most one ".", e.g. "#0.0000", "##0.0#####".
std::string Format(double value, std::string_view pattern);
// Str/CStr-like text of a single: shortest decimal text of at most 7 significant digits.
std::string single_to_text(float value);
// The decimal round trip: single_to_text read back as a double.
double single_round_trip(float value);

// ---- colours (color.h) ----
using Color = std::uint32_t;  // 0x00BBGGRR
constexpr Color RGB(int r, int g, int b) {
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// ---- checked helpers (checked.cpp) ----
double checked_div(double numerator, double denominator);  // error 11 on division by zero
// Index check for arrays with bounds lo..hi; error 9 outside.
void check_index(long index, long lo, long hi);

}  // namespace vb
