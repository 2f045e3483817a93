#pragma once
// The multi-byte transfers: several read-byte or write-byte transfers with one command, all on
// channel 0x28 through the register block, whatever the controller's kind. The first selects
// the channel; the others reuse the selection. A count of 0 moves nothing.

#include <cstdint>

namespace boardlib::ec_smbus {

inline constexpr std::uint8_t MULTI_BYTE_CHANNEL = 0x28;

// A failed byte fails the transfer and leaves the buffer untouched.
bool read_byte_multi(std::uint8_t address, std::uint8_t command, std::uint8_t* buffer,
                     std::uint8_t count);
bool write_byte_multi(std::uint8_t address, std::uint8_t command, const std::uint8_t* data,
                      std::uint8_t count);

}  // namespace boardlib::ec_smbus
