#pragma once
// The controller's two combined I2C transfers, each a number of bytes written to the slave and a
// number read from it: transfer 14 (write, then read) and transfer 15 (a register write whose
// first bytes are the offset, then a read), through the register block with the write data in
// extend RAM (index-port controller) or as one mailbox transfer (mailbox controller).

#include <cstdint>
#include <optional>
#include <span>

namespace boardlib::i2c {

// What one transfer can move on this controller; nullopt when it has no I2C.
struct I2cTransport {
    unsigned write_bytes;       // bytes written, offset bytes included
    unsigned read_bytes;        // bytes read by transfer 14
    unsigned read_after_write;  // bytes read by transfer 15
};
std::optional<I2cTransport> i2c_transport();

// A 10-bit address (0xF000 or more) carries its high byte as the command.
inline bool is_ten_bit(std::uint16_t address) {
    return address >= 0xF000;
}

// Transfer 14 on a channel device. The read must be 1 byte or more.
bool TaviI2CReadWriteCombined(std::uint8_t channel, std::uint16_t address,
                              std::span<const std::uint8_t> write, std::span<std::uint8_t> read);

// Transfer 15 on a channel device: at least the offset bytes of the mode are written; in mode
// 2 the first two bytes (the offset, low byte first) go out high byte first. On success in
// modes 1 and 2 the current offset moves past the last byte written or read. The caller's
// bytes are never changed.
bool TaviI2CWriteReadCombined(std::uint8_t channel, std::uint16_t address,
                              std::span<const std::uint8_t> write, std::span<std::uint8_t> read);

}  // namespace boardlib::i2c
