#pragma once
// What initialisation needs of the board information: the firmware version and the
// board-information cache (the first 108 bytes of the board EEPROM, read once).

#include <cstdint>

namespace boardlib::boardinfo {

// ACPI-RAM bytes 0xF8, 0xF9, 0xFE and 0xFF, from the high byte to the low one. Always true.
bool BoardFirmwareVersionVal(std::uint32_t& value);

// Fills the state's board_info_block from the board EEPROM.
bool ECBoardGetInfoA();

}  // namespace boardlib::boardinfo
