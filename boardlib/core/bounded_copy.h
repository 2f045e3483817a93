#pragma once
// The one way a caller's bytes enter a fixed buffer of the library (a transfer's data bytes, a
// mailbox request's data registers, the chipset SMBus record): they are taken whole or not at
// all. A count beyond the buffer is refused before a byte is read, never cut short and never
// written past the buffer's end.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace boardlib::core {

// Copies `source` to the start of `destination` when it fits; false, with nothing read or
// written, when it does not.
inline bool copy_bounded(std::span<const std::uint8_t> source,
                         std::span<std::uint8_t> destination) {
    if (source.size() > destination.size()) return false;
    std::copy(source.begin(), source.end(), destination.begin());
    return true;
}

}  // namespace boardlib::core
