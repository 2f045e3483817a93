#pragma once
// Character-wise handling of the UTF-8 texts of the controls (lengths, selections and typing
// limits count characters, not bytes). Invalid bytes count as one character each and decode
// to U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace forms::utf8 {

std::u32string decode(std::string_view text);
std::string encode(std::u32string_view text);
std::string encode(char32_t c);
std::size_t length(std::string_view text);
// Characters [start, start + count) of `text`, clipped to the text.
std::string substr(std::string_view text, std::size_t start,
                   std::size_t count = std::u32string::npos);

}  // namespace forms::utf8
