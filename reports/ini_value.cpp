/*
 * Turns UTF-8 text into the two forms a report file stores: a value cut to a fixed length, and a
 * string of hex digits. Both public functions go through to_utf16 first, because the length cap
 * and the hex digits are counted in UTF-16 code units, not in UTF-8 bytes. The cut value is
 * encoded back to UTF-8; the hex form is plain ASCII.
 */
#include "reports/ini_value.h"

#include <cstdint>

#include "forms/utf8.h"

namespace reports {
namespace {

// U+1F600 becomes D83D DE00, since 0xF600 >> 10 is 0x3D and 0xF600 & 0x3FF is 0x200. A value past
// 0x10FFFF has no pair and becomes U+FFFD.
std::u16string to_utf16(std::string_view utf8) {
    std::u16string units;
    for (const char32_t c : forms::utf8::decode(utf8)) {
        if (c >= 0x10000 && c < 0x110000) {
            const char32_t v = c - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        } else if (c < 0x10000) {
            units.push_back(static_cast<char16_t>(c));
        } else {
            units.push_back(u'\uFFFD');
        }
    }
    return units;
}

bool is_high_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

}  // namespace

std::string capped_ini_value(std::string_view utf8_value) {
    const std::u16string units = to_utf16(utf8_value);
    // A value that fits goes back byte for byte, without being encoded again.
    if (units.size() <= kIniValueChars) return std::string(utf8_value);
    std::u32string kept;
    for (std::size_t i = 0; i < kIniValueChars; ++i) {
        const char16_t unit = units[i];
        if (is_high_surrogate(unit)) {
            // A pair at units 127 and 128 has only its high half inside the cap, so the result is
            // the first 127 units and a "?".
            if (i + 1 == kIniValueChars) {
                kept.push_back(U'?');
                break;
            }
            const char16_t low = units[++i];
            kept.push_back(0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                           (static_cast<char32_t>(low) - 0xDC00));
        } else {
            kept.push_back(unit);
        }
    }
    return forms::utf8::encode(kept);
}

// No length cap applies here: each code unit adds four digits, so U+1F600 gives "3DD800DE".
std::string text_to_hex(std::string_view utf8_text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char16_t unit : to_utf16(utf8_text)) {
        for (const unsigned byte : {unit & 0xFFu, (unit >> 8) & 0xFFu}) {
            hex.push_back(kDigits[byte >> 4]);
            hex.push_back(kDigits[byte & 0xF]);
        }
    }
    return hex;
}

}  // namespace reports
