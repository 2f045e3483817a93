#pragma once
// The link word: one IEEE-754 single carried as its 4 bytes, least significant byte first.
// There is nothing else on the line: no header, no length, no checksum.

#include <array>
#include <cstdint>
#include <span>

#include "link/link_codes.h"

// The folder's namespace is zlink: a namespace called `link` would clash with POSIX link().
namespace zlink {

inline constexpr std::size_t kWordBytes = 4;
using WordBytes = std::array<std::uint8_t, kWordBytes>;

// The 4 bytes of `word` in line order (byte 0 = least significant byte of the bit pattern).
WordBytes encode_word(float word);

// The word made of the first 4 bytes of `bytes` (line order).
float decode_word(std::span<const std::uint8_t, kWordBytes> bytes);

// True when `word` equals, exactly, a value of the code table (any board, either direction).
// Values inside a code band that the table does not list are no codes.
bool is_code(float word);

// True when the word in `bytes` (line order) is one of `board`'s alarm codes.
bool is_alarm_word(Board board, std::span<const std::uint8_t, kWordBytes> bytes);

}  // namespace zlink
