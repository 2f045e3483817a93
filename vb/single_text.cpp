#include "vb/single_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "vb/decimal_digits.h"

namespace vb {
namespace {

constexpr int kSingleDigits = 7;

}  // namespace

std::string single_to_text(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
    if (value == 0.0f) return "0";

    detail::SignificantDigits sig = detail::significant_digits(value, kSingleDigits);
    std::string digits = sig.digits;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int exponent = sig.exponent;

    std::string out = value < 0 ? "-" : "";
    if (exponent < -4 || exponent >= kSingleDigits) {
        out += digits[0];
        if (digits.size() > 1) out += "." + digits.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (exponent < 0) {
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto int_len = static_cast<std::size_t>(exponent + 1);
        if (digits.size() <= int_len) {
            out += digits + std::string(int_len - digits.size(), '0');
        } else {
            out += digits.substr(0, int_len) + "." + digits.substr(int_len);
        }
    }
    return out;
}

double single_round_trip(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    const std::string text = single_to_text(value);
    double result = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), result);
    return result;
}

double truncate_thousandths(float value) {
    const float scaled = value * 1000.0f;
    return std::trunc(single_round_trip(scaled)) / 1000.0;
}

}  // namespace vb
