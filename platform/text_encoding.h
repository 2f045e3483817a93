#pragma once
// Conversion between the UTF-8 texts of the program and the GBK bytes of its INI files (the
// system ANSI code page of the original platform), plus the GBK character boundaries that a
// byte-limited read must respect.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// A character that GBK cannot represent becomes one "?", and so does every byte that is not
// part of a valid UTF-8 sequence.
std::string utf8_to_gbk(std::string_view utf8);

// A byte that does not start a valid GBK character becomes one "?" (a lead byte with a
// trail byte that maps to nothing: one "?" for both).
std::string gbk_to_utf8(std::string_view gbk);

// Bytes of the GBK character that starts at `pos`: 2 for a lead byte (0x81-0xFE) followed by a
// trail byte (0x40-0xFE except 0x7F), otherwise 1. `pos` must lie inside `text`.
std::size_t gbk_char_length(std::string_view text, std::size_t pos);

// The longest prefix of at most `max_bytes` bytes that does not end inside a GBK character.
std::string_view gbk_prefix(std::string_view text, std::size_t max_bytes);

}  // namespace platform
