#include "boardlib/ec/eeprom_bytes.h"

#include "boardlib/ec/index_port.h"

namespace boardlib::ec {

namespace {

// A command with one byte, acknowledged by 1.
bool write_acknowledged(std::uint8_t command, std::uint8_t byte) {
    std::uint8_t acknowledge = 0;
    return ECLib_Write_Byte(command, byte) && read_answer(acknowledge) && acknowledge == 1;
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
    return write_acknowledged(space == 0 ? CMD_EEPROM_CONFIG_INDEX : CMD_EEPROM_DATA_INDEX, index);
}

bool EC_Get_EEPROM_Process_Result() {
    std::uint8_t result = 0;
    return ECLib_Read_Byte(CMD_EEPROM_RESULT, result) && result == EEPROM_DONE;
}

bool EC_Read_EEPROM_Data(std::uint8_t index, std::uint8_t& value) {
    if (!EC_Check_EEPROM_Read_Status()) return false;
    if (!EC_Set_EEPROM_Block(EEPROM_DATA_BLOCK)) return false;
    if (!EC_Set_EEPROM_Index(1, index)) return false;
    std::uint8_t read = 0;
    if (!ECLib_Read_Byte(CMD_EEPROM_DATA_READ, read)) return false;
    if (!EC_Get_EEPROM_Process_Result()) return false;
    value = read;
    return true;
}

}  // namespace boardlib::ec
