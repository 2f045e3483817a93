#pragma once
// The I2C operations the exports carry out: register reads and writes with the offset of the
// current mode, the address-pointer read and write on channel 0x2F, the mode and the bus speed.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace boardlib::i2c {

// The command of the EAPI transfers that sends no register offset.
inline constexpr std::uint32_t I2C_NO_COMMAND = 0x40000000;
inline constexpr std::uint8_t I2C_VENDOR_CHANNEL = 0x2F;
inline constexpr std::uint32_t I2C_BLOCK_LENGTH = 32;

// The offset bytes of a command in the current mode, low byte first (transfer 15 sends a
// two-byte offset high byte first): none for I2C_NO_COMMAND, else one byte, two in mode 2.
std::vector<std::uint8_t> offset_bytes(std::uint32_t command);

// Reads `buffer.size()` bytes from the register at the command (none: straight from the
// device, transfer 14).
bool EC_I2CReadBlock(std::uint8_t channel, std::uint8_t address, std::uint32_t command,
                     std::span<std::uint8_t> buffer);
// Writes the offset bytes of the command, then the data (transfer 15, no read).
bool EC_I2CWriteBlock(std::uint8_t channel, std::uint16_t address, std::uint32_t command,
                      std::span<const std::uint8_t> data);

// The address-pointer device on channel 0x2F: mode 0 reads straight; modes 1 and 2 first write
// the current offset.
bool EC_I2CRead(std::uint16_t address, std::span<std::uint8_t> buffer);
bool EC_I2CWrite(std::uint16_t address, std::span<const std::uint8_t> data);

// Mode above 2 fails; otherwise sets it and clears the current offset.
bool EC_SetI2CMode(std::uint32_t mode);

// Bus speed in kHz: 50, 100 and 400 are the controller's codes 1, 2 and 3; any other value up
// to 100 is code 0 with the value itself. The index-port controller has no setting (0 kHz).
bool EC_I2CSMBGetFrequency(std::uint8_t channel, std::uint32_t& khz);
bool EC_I2CSMBSetFrequency(std::uint8_t channel, std::uint32_t khz);

}  // namespace boardlib::i2c
