#pragma once
// Cutting the blanks off both ends of a text.

#include <string_view>

namespace platform {

// `text` without the leading and trailing characters that are among `blanks` (by default
// spaces, tabs and the carriage return of a CR LF line end).
inline std::string_view trim(std::string_view text, std::string_view blanks = " \t\r") {
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

}  // namespace platform
