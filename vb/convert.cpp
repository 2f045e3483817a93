#include "vb/convert.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "vb/error.h"

namespace vb {
namespace {

// A number as read from a text: value = 0.digits × 10^exponent, digits without leading zeros.
struct ScannedNumber {
    bool found = false;  // at least one mantissa digit was taken
    bool negative = false;
    std::string digits;
    long long exponent = 0;
    std::size_t end = 0;  // index after the last character that belongs to the number
};

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Longer mantissas than this cannot change the double that the text rounds to except through
// the sticky digit appended below.
constexpr std::size_t kMaxDigits = 780;
constexpr long long kExponentCap = 1'000'000'000;

// Sign, digits, one point, digits, then an exponent (E or D, optional sign, digits) when one
// follows; an exponent letter without digits is not part of the number.
ScannedNumber scan_number(std::string_view s) {
    ScannedNumber n;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        n.negative = s[i] == '-';
        ++i;
    }
    std::string mantissa;
    long long int_digits = 0;
    while (i < s.size() && is_digit(s[i])) {
        mantissa += s[i++];
        ++int_digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && is_digit(s[i])) mantissa += s[i++];
    }
    if (mantissa.empty()) return n;
    n.found = true;
    n.end = i;

    long long exp_value = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        bool exp_negative = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            exp_negative = s[j] == '-';
            ++j;
        }
        if (j < s.size() && is_digit(s[j])) {
            while (j < s.size() && is_digit(s[j])) {
                if (exp_value < kExponentCap) exp_value = exp_value * 10 + (s[j] - '0');
                ++j;
            }
            if (exp_negative) exp_value = -exp_value;
            n.end = j;
        }
    }

    std::size_t first = mantissa.find_first_not_of('0');
    if (first == std::string::npos) return n;  // the value is zero
    std::size_t last = mantissa.find_last_not_of('0');
    n.digits = mantissa.substr(first, last - first + 1);
    n.exponent = int_digits - static_cast<long long>(first) + exp_value;
    if (n.digits.size() > kMaxDigits) {
        n.digits.resize(kMaxDigits);
        n.digits += '1';  // sticky: something non-zero was cut off
    }
    return n;
}

enum class Range { Ok, Overflow };

double to_double(const ScannedNumber& n, Range& range) {
    range = Range::Ok;
    if (n.digits.empty()) return 0.0;
    double magnitude = 0.0;
    if (n.exponent > 310) {
        range = Range::Overflow;
    } else if (n.exponent >= -330) {
        const std::string text = "0." + n.digits + "e" + std::to_string(n.exponent);
        auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
        (void)ptr;
        if (ec == std::errc::result_out_of_range) {
            if (n.exponent > 0) range = Range::Overflow;
            magnitude = 0.0;
        }
        if (std::isinf(magnitude)) range = Range::Overflow;
    }
    if (range == Range::Overflow) magnitude = std::numeric_limits<double>::infinity();
    return n.negative ? -magnitude : magnitude;
}

bool is_val_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

double strict_number(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && is_blank(text[begin])) ++begin;
    while (end > begin && is_blank(text[end - 1])) --end;
    const std::string_view body = text.substr(begin, end - begin);
    const ScannedNumber n = scan_number(body);
    if (!n.found || n.end != body.size()) raise(kTypeMismatch);
    Range range;
    const double value = to_double(n, range);
    if (range == Range::Overflow) raise(kOverflow);
    return value == 0.0 ? 0.0 : value;
}

}  // namespace

double Val(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    for (char c : text) {
        if (!is_val_blank(c)) compact += c;
    }
    const ScannedNumber n = scan_number(compact);
    if (!n.found) return 0.0;
    Range range;
    const double value = to_double(n, range);
    if (range == Range::Overflow) {
        return n.negative ? -std::numeric_limits<double>::max()
                          : std::numeric_limits<double>::max();
    }
    return value == 0.0 ? 0.0 : value;
}

double CDbl(std::string_view text) {
    return strict_number(text);
}

float CSng(std::string_view text) {
    const double value = strict_number(text);
    // Halfway between FLT_MAX and the next power of two: from here on a single would be infinite.
    const double limit = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);
    if (std::fabs(value) >= limit) raise(kOverflow);
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

namespace {

template <typename Int>
Int round_half_even_checked(double value) {
    if (std::isnan(value)) raise(kOverflow);
    const double rounded = std::nearbyint(value);
    if (rounded < static_cast<double>(std::numeric_limits<Int>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<Int>::max())) {
        raise(kOverflow);
    }
    return static_cast<Int>(rounded);
}

}  // namespace

std::int16_t CInt(double value) {
    return round_half_even_checked<std::int16_t>(value);
}

std::int32_t CLng(double value) {
    return round_half_even_checked<std::int32_t>(value);
}

}  // namespace vb
