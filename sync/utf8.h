#pragma once
// UTF-8 read and written one code point at a time, for comparing names.

#include <cstddef>
#include <string>
#include <string_view>

namespace zsync {

// The code point that starts at `at` in `text` and its length in bytes; length 0 when the bytes
// there are no UTF-8 (a stray byte, a sequence cut short, overlong or a surrogate).
struct DecodedCodePoint {
    char32_t code_point = 0;
    std::size_t length = 0;
};
DecodedCodePoint decode_utf8(std::string_view text, std::size_t at);

// Appends the UTF-8 bytes of a code point.
void append_utf8(char32_t code_point, std::string& out);

}  // namespace zsync
