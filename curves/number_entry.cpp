#include "curves/number_entry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "vb/vb.h"

namespace curves {

namespace {

std::string_view trim_blanks(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = s.find_last_not_of(' ');
    return s.substr(first, last - first + 1);
}

bool digit_or_point(char c) {
    return (c >= '0' && c <= '9') || c == '.';
}

}  // namespace

NumberEntry check_number_entry(std::string_view text) {
    NumberEntry e;
    e.trimmed = std::string(trim_blanks(text));
    const auto bad = std::find_if_not(e.trimmed.begin(), e.trimmed.end(), digit_or_point);
    if (bad != e.trimmed.end()) e.bad_at = static_cast<std::size_t>(bad - e.trimmed.begin());
    e.malformed = (!e.trimmed.empty() && e.trimmed.front() == '.') ||
                  std::count(e.trimmed.begin(), e.trimmed.end(), '.') > 1;
    if (!e.bad_at && !e.malformed && !e.trimmed.empty()) {
        const double v = vb::Val(e.trimmed);
        if (std::isfinite(v) && v <= std::numeric_limits<float>::max()) e.value = v;
    }
    return e;
}

std::string before_bad_character(const NumberEntry& entry) {
    return entry.trimmed.substr(0, entry.bad_at.value_or(entry.trimmed.size()));
}

bool shows_number_within(std::string_view text, double low, double high) {
    const NumberEntry e = check_number_entry(text);
    if (!e.value) return false;
    const std::size_t point = e.trimmed.find('.');
    const std::size_t decimals = point == std::string::npos ? 0 : e.trimmed.size() - point - 1;
    const double half_unit = 0.5 * std::pow(10.0, -static_cast<double>(decimals));
    return *e.value >= low - half_unit && *e.value <= high + half_unit;
}

}  // namespace curves
