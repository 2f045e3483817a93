#pragma once
// The controller's index-port protocol: a command byte to the command port 0x29A, data bytes to
// the data port 0x299, answer bytes read back. The driver completes each byte's handshake; only
// the export mutex keeps a sequence of steps together.

#include <cstdint>

namespace boardlib::ec {

// Index-port commands.
inline constexpr std::uint8_t CMD_GPIO_SELECT = 0x10;
inline constexpr std::uint8_t CMD_GPIO_READ_LEVEL = 0x11;
inline constexpr std::uint8_t CMD_GPIO_WRITE_LEVEL = 0x12;
inline constexpr std::uint8_t CMD_ANALOG_SELECT = 0x15;
inline constexpr std::uint8_t CMD_PWM_SELECT = 0x17;
inline constexpr std::uint8_t CMD_PWM_READ_DUTY = 0x18;
inline constexpr std::uint8_t CMD_PWM_WRITE_DUTY = 0x19;
inline constexpr std::uint8_t CMD_WRITE_WORD = 0x1A;
inline constexpr std::uint8_t CMD_GPIO_READ_DIRECTION = 0x1D;
inline constexpr std::uint8_t CMD_GPIO_WRITE_DIRECTION = 0x1E;
inline constexpr std::uint8_t CMD_ITEM_SELECT = 0x20;
inline constexpr std::uint8_t CMD_ITEM_PIN = 0x21;
inline constexpr std::uint8_t CMD_ITEM_DEVICE_ID = 0x22;
inline constexpr std::uint8_t CMD_HANDSHAKE = 0x30;
inline constexpr std::uint8_t CMD_ACPI_RAM_READ = 0x80;
inline constexpr std::uint8_t CMD_ACPI_RAM_WRITE = 0x81;
inline constexpr std::uint8_t CMD_EXTEND_RAM_WRITE = 0x87;
inline constexpr std::uint8_t CMD_HW_RAM_READ = 0x88;
inline constexpr std::uint8_t CMD_HW_RAM_WRITE = 0x89;
inline constexpr std::uint8_t CMD_EEPROM_STATUS = 0x90;
inline constexpr std::uint8_t CMD_EEPROM_COMMIT = 0x91;
inline constexpr std::uint8_t CMD_EEPROM_RESULT = 0x92;
inline constexpr std::uint8_t CMD_EEPROM_CONFIG_INDEX = 0x93;
inline constexpr std::uint8_t CMD_EEPROM_CONFIG_READ = 0x94;
inline constexpr std::uint8_t CMD_EEPROM_CONFIG_WRITE = 0x95;
inline constexpr std::uint8_t CMD_EEPROM_BLOCK = 0x96;
inline constexpr std::uint8_t CMD_EEPROM_DATA_INDEX = 0x97;
inline constexpr std::uint8_t CMD_EEPROM_DATA_READ = 0x98;
inline constexpr std::uint8_t CMD_EEPROM_DATA_WRITE = 0x99;

inline constexpr std::uint8_t HANDSHAKE_ANSWER = 0x95;

// EEPROM commit codes.
inline constexpr std::uint8_t COMMIT_BOARD_CONFIG = 1;
inline constexpr std::uint8_t COMMIT_FAN = 8;
inline constexpr std::uint8_t COMMIT_THERMAL = 16;
inline constexpr std::uint8_t COMMIT_PWM = 64;

// Command, value, one answer byte: true when the answer arrived and is not 0xFF.
bool ECLib_AssignIndex(std::uint8_t value, std::uint8_t command);

// Command, then one answer byte into `answer` (left as it was when no answer came). False when
// the command could not be sent or no answer came.
bool ECLib_Read_Byte(std::uint8_t command, std::uint8_t& answer);

// Command, then the byte. False when either could not be sent.
bool ECLib_Write_Byte(std::uint8_t command, std::uint8_t byte);

// One more data byte after a command and its first data byte; false when it could not be sent.
bool write_data(std::uint8_t byte);
// One answer byte from the data port; false (and `answer` unchanged) when none came.
bool read_answer(std::uint8_t& answer);
// Reads and drops one answer byte; false when none came.
bool read_and_drop_answer();

// Command 0x1A, high byte, low byte, then one answer read and returned (0 when none came).
std::uint8_t ECLib_Write_Word(std::uint16_t value);

// Duty of the PWM output at a hardware pin: false (`duty` unchanged) when the selection or the
// read gets no answer.
bool ECLib_PWM_GetData(std::uint8_t index, std::uint8_t& duty);
// Selects the output and sends the duty: false when either was not taken. Whether the controller
// carried it out shows only in a read of the duty.
bool ECLib_PWM_SetData(std::uint8_t index, std::uint8_t duty);

// Waits (up to 30 polls 100 ms apart) for the EEPROM write-back to end; true when idle.
bool ECLib_Check_All_Write_Back_Status();

// What became of a commit: taken; not taken (refused, or never sent); or not known, since its
// answer was lost (it may have been taken).
enum class CommitResult { Taken, NotTaken, Unknown };

// Commits settings to the controller's EEPROM.
CommitResult commit_settings(std::uint8_t code);
// The same, true only when the commit was taken.
bool ECLib_Write_EEPROM_Control(std::uint8_t code);

// Identification handshake: command 0x30 answered by 0x95.
bool TaviEC_CheckPlatformExit();

}  // namespace boardlib::ec
