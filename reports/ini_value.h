#pragma once
// How a value goes into a report file: the length cap of one INI value and the hex form of the
// operator's free text.

#include <cstddef>
#include <string>
#include <string_view>

namespace reports {

// Characters (UTF-16 code units, as the report reader counts them) a value keeps.
inline constexpr std::size_t kIniValueChars = 128;

// The value as the report file holds it: its first 128 UTF-16 code units. A character of two
// code units cut in half becomes "?", as the ANSI conversion of a lone half does.
std::string capped_ini_value(std::string_view utf8_value);

// Free text as hex: per UTF-16 code unit its low byte, then its high byte, each as two
// upper-case hex digits ("A" -> "4100", "报" -> "A562"); "" for an empty text.
std::string text_to_hex(std::string_view utf8_text);

}  // namespace reports
