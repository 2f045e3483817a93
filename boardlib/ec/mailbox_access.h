#pragma once
// Reaching one of the controller's 48 mailbox registers, by port (0x29E index, 0x29F data) or,
// on controllers that take mailbox commands (ite_mailbox and dynamic_table both 1), through
// command-port commands 0xA0 + offset (read) and 0x50 + offset (write) with status polls.

#include <cstdint>
#include <span>

namespace boardlib::ec {

inline constexpr std::uint8_t MBOX_REG_COMMAND = 0;
inline constexpr std::uint8_t MBOX_REG_STATUS = 1;
inline constexpr std::uint8_t MBOX_REG_PARAMETER = 2;
inline constexpr std::uint8_t MBOX_REG_DATA = 3;  // registers 3 to 46
inline constexpr std::uint8_t MBOX_REG_LENGTH = 47;
inline constexpr std::uint8_t MBOX_REGISTER_COUNT = 48;
// Data registers between the parameter and the length register.
inline constexpr unsigned MBOX_DATA_REGISTERS = 44;

inline constexpr std::uint8_t MBOX_CMD_READ_BASE = 0xA0;
inline constexpr std::uint8_t MBOX_CMD_WRITE_BASE = 0x50;

// Status polls of the command port: up to 255 reads; true as soon as OBF is set (WaitOBF) or
// IBF is clear (WaitIBC).
bool ECLib_WaitOBF();
bool ECLib_WaitIBC();

// One register access; false when the driver request or a status wait fails, or the offset is
// not a register.
bool ECLib_read_IO_mailbox(std::uint8_t offset, std::uint8_t& value);
bool ECLib_write_IO_mailbox(std::uint8_t offset, std::uint8_t value);

// A run of registers from `first` on, one access each; false at the first access that fails
// (the bytes before it are read or written, none after it).
bool read_mailbox_registers(std::uint8_t first, std::span<std::uint8_t> values);
bool write_mailbox_registers(std::uint8_t first, std::span<const std::uint8_t> values);

// Up to 255 reads of the command register, 1 ms apart, until it reads 0.
bool ECLib_mbox_wait_ready();

}  // namespace boardlib::ec
