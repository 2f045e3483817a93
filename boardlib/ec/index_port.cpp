#include "boardlib/ec/index_port.h"

#include "boardlib/core/library_state.h"
#include "boardlib/driver/driver_access.h"
#include "boardlib/driver/driver_contract.h"
#include "boardlib/ec/mailbox_requests.h"

namespace boardlib::ec {

using driver::EC_COMMAND_PORT;
using driver::EC_DATA_PORT;
using driver::ECLib_ReadFromEC;
using driver::ECLib_WriteToEC;

bool read_answer(std::uint8_t& answer) {
    std::uint32_t value = 0;
    if (!ECLib_ReadFromEC(value)) return false;
    answer = static_cast<std::uint8_t>(value & 0xFF);
    return true;
}

bool write_data(std::uint8_t byte) {
    return ECLib_WriteToEC(EC_DATA_PORT, byte);
}

bool read_and_drop_answer() {
    std::uint8_t dropped = 0;
    return read_answer(dropped);
}

bool ECLib_AssignIndex(std::uint8_t value, std::uint8_t command) {
    if (!ECLib_WriteToEC(EC_COMMAND_PORT, command)) return false;
    if (!ECLib_WriteToEC(EC_DATA_PORT, value)) return false;
    std::uint8_t answer = 0xFF;
    return read_answer(answer) && answer != 0xFF;
}

bool ECLib_Read_Byte(std::uint8_t command, std::uint8_t& answer) {
    if (!ECLib_WriteToEC(EC_COMMAND_PORT, command)) return false;
    return read_answer(answer);
}

bool ECLib_Write_Byte(std::uint8_t command, std::uint8_t byte) {
    if (!ECLib_WriteToEC(EC_COMMAND_PORT, command)) return false;
    return ECLib_WriteToEC(EC_DATA_PORT, byte);
}

std::uint8_t ECLib_Write_Word(std::uint16_t value) {
    std::uint8_t answer = 0;
    if (!ECLib_WriteToEC(EC_COMMAND_PORT, CMD_WRITE_WORD)) return answer;
    if (!ECLib_WriteToEC(EC_DATA_PORT, static_cast<std::uint8_t>(value >> 8))) return answer;
    if (!ECLib_WriteToEC(EC_DATA_PORT, static_cast<std::uint8_t>(value & 0xFF))) return answer;
    read_answer(answer);
    return answer;
}

bool ECLib_PWM_GetData(std::uint8_t index, std::uint8_t& duty) {
    return ECLib_AssignIndex(index, CMD_PWM_SELECT) && ECLib_Read_Byte(CMD_PWM_READ_DUTY, duty);
}

bool ECLib_PWM_SetData(std::uint8_t index, std::uint8_t duty) {
    if (!ECLib_AssignIndex(index, CMD_PWM_SELECT)) return false;
    if (!ECLib_Write_Byte(CMD_PWM_WRITE_DUTY, duty)) return false;
    read_and_drop_answer();  // the acknowledge says nothing: a read of the duty does
    return true;
}

bool ECLib_Check_All_Write_Back_Status() {
    constexpr int kPolls = 30;
    constexpr std::uint8_t kWriteBackRunning = 0x04;
    for (int poll = 0; poll < kPolls; ++poll) {
        std::uint8_t status = 0;
        // An unanswered poll is not an idle EEPROM.
        if (ECLib_Read_Byte(CMD_EEPROM_STATUS, status) && (status & kWriteBackRunning) == 0) {
            return true;
        }
        driver::pause_ms(100);
    }
    return false;
}

CommitResult commit_settings(std::uint8_t code) {
    if (core::state().dynamic_table == 1) {
        // Nothing is sent unless the configuration reads ready.
        std::uint8_t status = 0;
        if (!ECLib_read_config_status(status)) return CommitResult::NotTaken;
        if ((status & ~0x40) != 3) return CommitResult::NotTaken;
        return ECLib_write_config_control(code) ? CommitResult::Taken : CommitResult::Unknown;
    }
    // A command or code byte that the controller did not take leaves the commit unsent.
    if (!ECLib_Write_Byte(CMD_EEPROM_COMMIT, code)) return CommitResult::NotTaken;
    std::uint8_t accepted = 0;
    if (!read_answer(accepted)) return CommitResult::Unknown;
    // The controller answers 1 when it takes the commit; anything else is a refusal.
    if (accepted != 1) return CommitResult::NotTaken;
    return ECLib_Check_All_Write_Back_Status() ? CommitResult::Taken : CommitResult::Unknown;
}

bool ECLib_Write_EEPROM_Control(std::uint8_t code) {
    return commit_settings(code) == CommitResult::Taken;
}

bool TaviEC_CheckPlatformExit() {
    std::uint8_t answer = 0;
    return ECLib_Read_Byte(CMD_HANDSHAKE, answer) && answer == HANDSHAKE_ANSWER;
}

}  // namespace boardlib::ec
