#pragma once
// The board EEPROM behind the controller's channel 0x2B, reached through mailbox transfers: a
// block write (protocol 15) and the page read (protocol 1 through the buffer RAM) and page
// write built on it. An EEPROM address's low byte is the byte offset; its high byte selects
// the device: slave 0xA2 + 2 x high byte.

#include <array>
#include <cstdint>
#include <span>

namespace boardlib::ec {

inline constexpr unsigned EEPROM_PAGE_WRITE_MAX = 32;

std::uint8_t eeprom_slave_of(std::uint16_t eeprom_address);

// Writes up to 41 bytes to a slave on the EEPROM channel, then reads `read_length` bytes (at
// most 41) back into `read_buffer`. 1 on success, 0 when a register access or a wait fails,
// or the status byte the controller gave instead of 0x80: every result other than 1 is a
// failure.
int ECLib_mbox_block_write(std::span<const std::uint8_t> bytes, std::uint8_t slave,
                           std::uint8_t* read_buffer, unsigned read_length);

// Reads 256 bytes from the address on into `destination`; false (destination untouched) when
// the transfer fails.
bool ECLib_EEPROM_ReadPage(std::uint16_t eeprom_address,
                           std::array<std::uint8_t, 256>& destination);

// Writes up to 32 of the bytes (any more are not sent) from the address on; the result of the
// block write.
int ECLib_EEPROM_WritePage(std::uint16_t eeprom_address, std::span<const std::uint8_t> bytes);

}  // namespace boardlib::ec
