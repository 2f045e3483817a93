/*
 * Turns a float into its four line bytes and back, and looks words up in the code table to tell
 * codes and alarms from plain values.
 */
#include "link/link_word.h"

#include <bit>
#include <limits>

#include "link/link_codes.h"

namespace zlink {

static_assert(sizeof(float) == kWordBytes && std::numeric_limits<float>::is_iec559,
              "the link word is an IEEE-754 single");

WordBytes encode_word(float word) {
    const auto bits = std::bit_cast<std::uint32_t>(word);
    // Shifting the bit pattern fixes the byte order whatever the host's own order is: 1.0 has the
    // pattern 0x3F800000 and goes out as 00 00 80 3F.
    return {static_cast<std::uint8_t>(bits & 0xFFu), static_cast<std::uint8_t>((bits >> 8) & 0xFFu),
            static_cast<std::uint8_t>((bits >> 16) & 0xFFu),
            static_cast<std::uint8_t>((bits >> 24) & 0xFFu)};
}

float decode_word(std::span<const std::uint8_t, kWordBytes> bytes) {
    const std::uint32_t bits =
        static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
        (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return std::bit_cast<float>(bits);
}

bool is_code(float word) {
    return find_code(word) != nullptr;
}

bool is_alarm_word(Board board, std::span<const std::uint8_t, kWordBytes> bytes) {
    const CodeInfo* code = find_code(board, Direction::FromBoard, decode_word(bytes));
    return code != nullptr && code->kind == Kind::Alarm;
}

}  // namespace zlink
