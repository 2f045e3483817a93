#pragma once
// What initialisation needs of the board information: the firmware version and the
// board-information cache (the first 108 bytes of the board EEPROM, read once).

#include <cstdint>

namespace boardlib::boardinfo {

// ACPI-RAM bytes 0xF8, 0xF9, 0xFE and 0xFF, from the high byte to the low one; false, `value`
// untouched, when one of them cannot be read.
bool BoardFirmwareVersionVal(std::uint32_t& value);

// Fills the state's board_info_block from the board EEPROM, and board_info_read with the bytes
// it gave. A byte that cannot be read takes a stand-in (the last byte read, 0xFF before the
// first, byte by byte; the prepared buffer, 0xFF then zeros, when the page read fails); false
// when any byte could not be read.
bool ECBoardGetInfoA();

// Whether every byte of the block from `offset` on, `count` of them, came from the EEPROM.
bool board_info_bytes_read(std::size_t offset, std::size_t count);

}  // namespace boardlib::boardinfo
