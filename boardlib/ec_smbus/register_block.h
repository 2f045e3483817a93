#pragma once
// The controller's SMBus register block in HW-RAM, shared by the SMBus and the I2C transfers of
// the index-port controller: a channel is selected by its hardware pin (index command 0x8A),
// the transfer's registers are written with the protocol last, and the controller clears the
// protocol register when the transfer is over, with 0x80 in the status register on success.
// Every access is checked: a register access that fails fails the transfer, so that no byte the
// controller did not give is taken for a result.

#include <array>
#include <cstdint>
#include <optional>

namespace boardlib::ec_smbus {

inline constexpr std::uint8_t REG_PROTOCOL = 0x00;
inline constexpr std::uint8_t REG_STATUS = 0x01;
inline constexpr std::uint8_t REG_ADDRESS = 0x02;
inline constexpr std::uint8_t REG_COMMAND = 0x03;
inline constexpr std::uint8_t REG_DATA = 0x04;  // data bytes 0 to 31 (a word: low, high)
inline constexpr std::uint8_t REG_COUNT = 0x24;
inline constexpr std::uint8_t REG_CHANNEL_SELECT = 0x2B;

inline constexpr std::uint8_t STATUS_DONE = 0x80;
inline constexpr std::uint8_t STATUS_NO_DEVICE = 0x10;
inline constexpr std::uint8_t STATUS_NOT_SELECTED = 0x12;
inline constexpr unsigned REGISTER_BLOCK_BYTES = 32;

// Index-port commands of the channels.
inline constexpr std::uint8_t CMD_CHANNEL_SELECT = 0x8A;
inline constexpr std::uint8_t CMD_I2C_ENABLE = 0x8C;
inline constexpr std::uint8_t CMD_I2C_DISABLE = 0x8D;

// Protocol numbers (register 0x00, or the mailbox transfer's protocol).
inline constexpr std::uint8_t PROTOCOL_WRITE_QUICK = 2;
inline constexpr std::uint8_t PROTOCOL_READ_QUICK = 3;
inline constexpr std::uint8_t PROTOCOL_SEND_BYTE = 4;
inline constexpr std::uint8_t PROTOCOL_RECEIVE_BYTE = 5;
inline constexpr std::uint8_t PROTOCOL_WRITE_BYTE = 6;
inline constexpr std::uint8_t PROTOCOL_READ_BYTE = 7;
inline constexpr std::uint8_t PROTOCOL_WRITE_WORD = 8;
inline constexpr std::uint8_t PROTOCOL_READ_WORD = 9;
inline constexpr std::uint8_t PROTOCOL_WRITE_BLOCK = 10;
inline constexpr std::uint8_t PROTOCOL_READ_BLOCK = 11;
inline constexpr std::uint8_t PROTOCOL_I2C_READ_WRITE = 14;  // write, then read
inline constexpr std::uint8_t PROTOCOL_I2C_WRITE_READ = 15;  // register write, then read

// The controller's channel devices by channel index or I2C bus id 0 to 3.
inline constexpr std::array<std::uint8_t, 4> CHANNEL_BY_INDEX{0x2F, 0x29, 0x2A, 0x28};
inline constexpr std::uint8_t CHANNEL_DEFAULT = 0x28;

// The channel's hardware pin, or nullopt when the board has no such channel.
std::optional<std::uint8_t> channel_pin(std::uint8_t channel);

// How a step of the register block went: done; the controller said that the channel or the
// device is not there (a select answered without the echo, the status "no device" or "channel
// not selected"); or it failed (a command not taken or not answered, a register that could not
// be read or did not hold what was written, a wait that ran out, any other status).
enum class BlockOutcome { Done, NotThere, Failed };

// Index command 0x8A with the pin: Done when the controller echoes the pin.
BlockOutcome select_channel(std::uint8_t pin);
// Index command 0x8A with the pin: true when the controller echoes the pin.
bool EC_I2CSelectorHWPinNumber(std::uint8_t pin);
// Index command 0x8C (enable) or 0x8D (disable) with the pin: true when it is echoed.
bool EC_I2CEnableDisable(std::uint8_t command, std::uint8_t pin);
// Writes a register and reads it back: false when either access fails or the register does
// not hold the value (a write the controller took without carrying it out).
bool write_register(std::uint8_t reg, std::uint8_t value);
// Reads a register; false (value untouched) when the read fails.
bool read_register(std::uint8_t reg, std::uint8_t& value);

// Reads the protocol register up to 11 times, 1 ms apart, until it reads 0; a read that fails
// ends the wait with false.
bool EC_I2CCheckProtocolFinish();
// Clears the status register, writes the protocol register, then waits for completion and
// reads the status. The cleared status keeps a transfer that never started from reading as the
// previous transfer's success.
BlockOutcome run_protocol(std::uint8_t protocol);
// The same, true when it was done.
bool start_and_complete(std::uint8_t protocol);

}  // namespace boardlib::ec_smbus
