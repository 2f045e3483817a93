#include "boardlib/ec/eeprom_bytes.h"

#include "boardlib/ec/index_port.h"

namespace boardlib::ec {

namespace {

constexpr std::uint8_t kConfigSpace = 0;
constexpr std::uint8_t kDataSpace = 1;

// A command with one byte, acknowledged by 1.
bool write_acknowledged(std::uint8_t command, std::uint8_t byte) {
    std::uint8_t acknowledge = 0;
    return ECLib_Write_Byte(command, byte) && read_answer(acknowledge) && acknowledge == 1;
}

// The steps up to the index: status, the data block (data space only), the index.
bool address_byte(std::uint8_t space, std::uint8_t index) {
    if (!EC_Check_EEPROM_Read_Status()) return false;
    if (space == kDataSpace && !EC_Set_EEPROM_Block(EEPROM_DATA_BLOCK)) return false;
    return EC_Set_EEPROM_Index(space, index);
}

bool read_byte(std::uint8_t space, std::uint8_t index, std::uint8_t& value) {
    if (!address_byte(space, index)) return false;
    std::uint8_t read = 0;
    const std::uint8_t command =
        space == kDataSpace ? CMD_EEPROM_DATA_READ : CMD_EEPROM_CONFIG_READ;
    if (!ECLib_Read_Byte(command, read)) return false;
    if (!EC_Get_EEPROM_Process_Result()) return false;
    value = read;
    return true;
}

bool write_byte(std::uint8_t space, std::uint8_t index, std::uint8_t value) {
    if (!address_byte(space, index)) return false;
    const std::uint8_t command =
        space == kDataSpace ? CMD_EEPROM_DATA_WRITE : CMD_EEPROM_CONFIG_WRITE;
    return write_acknowledged(command, value) && EC_Get_EEPROM_Process_Result();
}

}  // namespace

bool EC_Check_EEPROM_Read_Status() {
    std::uint8_t status = 0;
    return ECLib_Read_Byte(CMD_EEPROM_STATUS, status) && status == EEPROM_READY;
}

bool EC_Set_EEPROM_Block(std::uint8_t block) {
    return write_acknowledged(CMD_EEPROM_BLOCK, block);
}

bool EC_Set_EEPROM_Index(std::uint8_t space, std::uint8_t index) {
    return write_acknowledged(
        space == kConfigSpace ? CMD_EEPROM_CONFIG_INDEX : CMD_EEPROM_DATA_INDEX, index);
}

bool EC_Get_EEPROM_Process_Result() {
    std::uint8_t result = 0;
    return ECLib_Read_Byte(CMD_EEPROM_RESULT, result) && result == EEPROM_DONE;
}

bool EC_Read_EEPROM_Data(std::uint8_t index, std::uint8_t& value) {
    return read_byte(kDataSpace, index, value);
}

bool EC_Write_EEPROM_Data(std::uint8_t index, std::uint8_t value) {
    return write_byte(kDataSpace, index, value);
}

bool EC_Read_EEPROM_Config(std::uint8_t index, std::uint8_t& value) {
    return read_byte(kConfigSpace, index, value);
}

bool EC_Write_EEPROM_Config(std::uint8_t index, std::uint8_t value) {
    return write_byte(kConfigSpace, index, value);
}

}  // namespace boardlib::ec
