#pragma once
// Runs of bytes of the board EEPROM's data space, on either transport: index-port byte accesses
// of block 1 (dynamic_table 0) or page transfers to the EEPROM at slave 0xA2 (dynamic_table 1).
// Every byte is accounted for: a read fails rather than make up a byte, and a write is read back.

#include <cstdint>
#include <span>

namespace boardlib::storage {

// Reads bytes from the address on (wrapping after 0xFF), at most 256; false, with `bytes`
// untouched, when any byte cannot be read.
bool read_board_eeprom(std::uint8_t address, std::span<std::uint8_t> bytes);

// Writes the bytes from the address on and reads each back: byte by byte on the index port,
// in pages of at most 32 bytes through the mailbox. Stops at the first step that fails or the
// first byte that reads back otherwise (nothing after it is sent); false then.
bool write_board_eeprom(std::uint8_t address, std::span<const std::uint8_t> bytes);

}  // namespace boardlib::storage
