#include "vb/format.h"

#include <cmath>

#include "vb/convert.h"
#include "vb/decimal_digits.h"
#include "vb/error.h"

namespace vb {
namespace {

// Precision at which a double is taken as its decimal value before the pattern rounds it.
constexpr int kDoubleDigits = 15;

struct Pattern {
    int int_min = 0;   // digits always shown before the point
    int frac_min = 0;  // digits always shown after the point
    int frac_max = 0;  // digits shown at most after the point
    bool has_point = false;
};

Pattern parse_pattern(std::string_view text) {
    Pattern p;
    int int_placeholders = 0;
    int first_int_zero = -1;
    for (char c : text) {
        if (c == '.' && !p.has_point) {
            p.has_point = true;
        } else if (c == '0' || c == '#') {
            if (p.has_point) {
                ++p.frac_max;
                if (c == '0') p.frac_min = p.frac_max;
            } else {
                if (c == '0' && first_int_zero < 0) first_int_zero = int_placeholders;
                ++int_placeholders;
            }
        }
    }
    if (first_int_zero >= 0) p.int_min = int_placeholders - first_int_zero;
    return p;
}

// Adds one unit in the last place of a digit string; returns true when a new leading digit
// appeared ("999" -> "1000").
bool increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

}  // namespace

std::string Format(double value, std::string_view pattern) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
    const Pattern p = parse_pattern(pattern);

    // |value| = 0.digits × 10^point, i.e. `point` digits stand before the decimal point.
    detail::SignificantDigits sig = detail::significant_digits(value, kDoubleDigits);
    std::string digits = sig.digits;
    long point = sig.exponent + 1;
    if (value == 0.0) {
        digits.clear();
        point = 0;
    }

    // Round half away from zero at the last fraction digit the pattern can show.
    const long keep = point + p.frac_max;
    if (keep < static_cast<long>(digits.size())) {
        if (keep < 0) {
            digits.clear();
        } else {
            const bool round_up = digits[static_cast<std::size_t>(keep)] >= '5';
            digits.resize(static_cast<std::size_t>(keep));
            if (round_up && increment(digits)) ++point;
        }
    }

    auto digit_at = [&](long index) -> char {  // index 0 is the first digit after the point
        const long pos = point + index;
        if (pos < 0 || pos >= static_cast<long>(digits.size())) return '0';
        return digits[static_cast<std::size_t>(pos)];
    };

    std::string int_part;
    for (long i = -point; i < 0; ++i) int_part += digit_at(i);
    const auto first_nonzero = int_part.find_first_not_of('0');
    int_part = first_nonzero == std::string::npos ? "" : int_part.substr(first_nonzero);
    if (static_cast<int>(int_part.size()) < p.int_min) {
        int_part.insert(0, static_cast<std::size_t>(p.int_min) - int_part.size(), '0');
    }

    std::string frac_part;
    for (long i = 0; i < p.frac_max; ++i) frac_part += digit_at(i);
    while (static_cast<int>(frac_part.size()) > p.frac_min && frac_part.back() == '0') {
        frac_part.pop_back();
    }

    const bool shows_nonzero = int_part.find_first_not_of('0') != std::string::npos ||
                               frac_part.find_first_not_of('0') != std::string::npos;
    std::string out;
    if (value < 0 && shows_nonzero) out += '-';
    out += int_part;
    if (p.has_point) out += '.';
    out += frac_part;
    return out;
}

std::string Format(std::string_view text, std::string_view pattern) {
    double value = 0.0;
    try {
        value = CDbl(text);
    } catch (const RuntimeError&) {
        return std::string(text);
    }
    return Format(value, pattern);
}

}  // namespace vb
