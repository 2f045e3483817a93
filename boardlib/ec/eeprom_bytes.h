#pragma once
// The controller's EEPROM byte-access steps on the index port: a status check, the block, the
// index, the read or write command, and the process result.

#include <cstdint>

namespace boardlib::ec {

inline constexpr std::uint8_t EEPROM_READY = 3;
inline constexpr std::uint8_t EEPROM_DONE = 0x80;
inline constexpr std::uint8_t EEPROM_DATA_BLOCK = 1;

bool EC_Check_EEPROM_Read_Status();
bool EC_Set_EEPROM_Block(std::uint8_t block);
// Space 0 is the configuration space (command 0x93), any other the data space (0x97).
bool EC_Set_EEPROM_Index(std::uint8_t space, std::uint8_t index);
bool EC_Get_EEPROM_Process_Result();

// One byte access: the steps above around the read (0x98 data, 0x94 configuration) or the
// acknowledged write (0x99 data, 0x95 configuration). Data bytes are those of block 1. False
// (and `value` unchanged) when any step fails.
bool EC_Read_EEPROM_Data(std::uint8_t index, std::uint8_t& value);
bool EC_Write_EEPROM_Data(std::uint8_t index, std::uint8_t value);
bool EC_Read_EEPROM_Config(std::uint8_t index, std::uint8_t& value);
bool EC_Write_EEPROM_Config(std::uint8_t index, std::uint8_t value);

}  // namespace boardlib::ec
