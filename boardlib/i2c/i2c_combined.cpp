#include "boardlib/i2c/i2c_combined.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "boardlib/core/bounded_copy.h"
#include "boardlib/core/library_state.h"
#include "boardlib/ec/mailbox_smbus.h"
#include "boardlib/ec/ram_spaces.h"
#include "boardlib/ec_smbus/register_block.h"
#include "boardlib/i2c/i2c_state.h"

namespace boardlib::i2c {

namespace {

using namespace boardlib::ec_smbus;

constexpr std::uint8_t EXT_WRITE_LENGTH = 0x20;
constexpr unsigned kMailboxDataBytes = 41;
constexpr unsigned kBufferRamBytes = 256;
constexpr std::uint8_t PROTOCOL_LONG_READ = 1;

std::uint8_t low_byte(std::uint16_t address) {
    return static_cast<std::uint8_t>(address & 0xFF);
}

std::uint8_t high_byte(std::uint16_t address) {
    return static_cast<std::uint8_t>(address >> 8);
}

// The registers and buffers of one transfer, once the channel is selected and enabled: false at
// the first access that fails. The bytes read land in `read` only when the transfer is whole.
bool through_register_block(std::uint8_t protocol, std::uint16_t address,
                            std::span<const std::uint8_t> write, std::span<std::uint8_t> read) {
    if (!write_register(REG_ADDRESS, low_byte(address))) return false;
    if (is_ten_bit(address) && !write_register(REG_COMMAND, high_byte(address))) return false;
    if (!ec::write_extend_ram(EXT_WRITE_LENGTH, static_cast<std::uint8_t>(write.size()))) {
        return false;
    }
    for (std::size_t i = 0; i < write.size(); ++i) {
        if (!ec::write_extend_ram(static_cast<std::uint8_t>(i), write[i])) return false;
    }
    if (!write_register(REG_COUNT, static_cast<std::uint8_t>(read.size()))) return false;
    if (!start_and_complete(protocol)) return false;
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (!read_register(static_cast<std::uint8_t>(REG_DATA + i), read[i])) return false;
    }
    return true;
}

bool register_block_transfer(std::uint8_t protocol, std::uint8_t channel, std::uint16_t address,
                             std::span<const std::uint8_t> write, std::span<std::uint8_t> read) {
    if (write.size() > REGISTER_BLOCK_BYTES || read.size() > REGISTER_BLOCK_BYTES) return false;
    const auto pin = channel_pin(channel);
    if (!pin) return false;
    if (!EC_I2CSelectorHWPinNumber(*pin)) return false;
    if (!EC_I2CEnableDisable(CMD_I2C_ENABLE, *pin)) return false;
    // The channel is disabled again whatever became of the transfer; the caller's buffer takes
    // the bytes read only when both went through.
    std::array<std::uint8_t, REGISTER_BLOCK_BYTES> received{};
    const auto staged = std::span(received).first(read.size());
    const bool moved = through_register_block(protocol, address, write, staged);
    const bool disabled = EC_I2CEnableDisable(CMD_I2C_DISABLE, *pin);
    if (!moved || !disabled) return false;
    std::copy(staged.begin(), staged.end(), read.begin());
    return true;
}

bool mailbox_transfer(std::uint8_t protocol, std::uint8_t channel, std::uint16_t address,
                      std::span<const std::uint8_t> write, std::span<std::uint8_t> read) {
    // A register read longer than the mailbox's data registers goes through the buffer RAM.
    const bool long_read = protocol == PROTOCOL_I2C_WRITE_READ && read.size() > kMailboxDataBytes;
    if (read.size() > (long_read ? kBufferRamBytes : kMailboxDataBytes)) return false;
    ec::mbox_smbus_request rq;
    rq.sm_protocol = long_read ? PROTOCOL_LONG_READ : protocol;
    rq.sm_channel = channel;
    rq.sm_slave = low_byte(address);
    if (is_ten_bit(address)) rq.sm_command = high_byte(address);
    rq.sm_read_length = long_read ? 0 : static_cast<std::uint8_t>(read.size());
    rq.sm_write_length = static_cast<std::uint8_t>(write.size());
    if (!core::copy_bounded(write, rq.sm_data)) return false;
    if (!ec::ECLib_mbox_smbus(rq)) return false;
    std::copy_n(rq.sm_block.begin(), read.size(), read.begin());
    return true;
}

bool combined(std::uint8_t protocol, std::uint8_t channel, std::uint16_t address,
              std::span<const std::uint8_t> write, std::span<std::uint8_t> read) {
    switch (core::state().chip_type) {
        case core::CHIP_TYPE_INDEX_PORT:
            return register_block_transfer(protocol, channel, address, write, read);
        case core::CHIP_TYPE_MAILBOX:
            return mailbox_transfer(protocol, channel, address, write, read);
        default:
            return false;
    }
}

// Offset just past the last byte moved by a register transfer of this mode.
std::uint16_t offset_after(std::uint32_t mode, std::span<const std::uint8_t> write,
                           std::size_t read_count) {
    const std::size_t moved = write.size() + read_count;
    const unsigned start = mode == 2 ? write[0] | (write[1] << 8) : write[0];
    return static_cast<std::uint16_t>(start + moved - mode);
}

}  // namespace

std::optional<I2cTransport> i2c_transport() {
    switch (core::state().chip_type) {
        case core::CHIP_TYPE_INDEX_PORT:
            return I2cTransport{REGISTER_BLOCK_BYTES, REGISTER_BLOCK_BYTES, REGISTER_BLOCK_BYTES};
        case core::CHIP_TYPE_MAILBOX:
            return I2cTransport{kMailboxDataBytes, kMailboxDataBytes, kBufferRamBytes};
        default:
            return std::nullopt;
    }
}

bool TaviI2CReadWriteCombined(std::uint8_t channel, std::uint16_t address,
                              std::span<const std::uint8_t> write, std::span<std::uint8_t> read) {
    if (read.empty()) return false;
    return combined(PROTOCOL_I2C_READ_WRITE, channel, address, write, read);
}

bool TaviI2CWriteReadCombined(std::uint8_t channel, std::uint16_t address,
                              std::span<const std::uint8_t> write, std::span<std::uint8_t> read) {
    auto& s = i2c_state();
    const std::size_t offset_bytes = s.i2c_mode == 2 ? 2 : 1;
    if (write.size() < offset_bytes) return false;
    // The offset goes out high byte first: exchanged in a copy, never in the caller's bytes.
    std::vector<std::uint8_t> sent(write.begin(), write.end());
    if (s.i2c_mode == 2) std::swap(sent[0], sent[1]);
    if (!combined(PROTOCOL_I2C_WRITE_READ, channel, address, sent, read)) return false;
    if (s.i2c_mode == 1 || s.i2c_mode == 2) {
        s.i2c_current_offset = offset_after(s.i2c_mode, write, read.size());
    }
    return true;
}

}  // namespace boardlib::i2c
