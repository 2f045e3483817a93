#include "boardlib/i2c/i2c_operations.h"

#include "boardlib/core/library_state.h"
#include "boardlib/ec/mailbox_engine.h"
#include "boardlib/ec/mailbox_smbus.h"
#include "boardlib/i2c/i2c_combined.h"
#include "boardlib/i2c/i2c_state.h"

namespace boardlib::i2c {

namespace {

struct SpeedCode {
    std::uint8_t code;
    std::uint32_t khz;
};
constexpr SpeedCode kSpeedCodes[] = {{1, 50}, {2, 100}, {3, 400}};

std::vector<std::uint8_t> two_bytes(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value & 0xFF),
            static_cast<std::uint8_t>((value >> 8) & 0xFF)};
}

}  // namespace

std::vector<std::uint8_t> offset_bytes(std::uint32_t command) {
    if (command == I2C_NO_COMMAND) return {};
    auto bytes = two_bytes(command);
    if (i2c_state().i2c_mode != 2) bytes.pop_back();
    return bytes;
}

bool EC_I2CReadBlock(std::uint8_t channel, std::uint8_t address, std::uint32_t command,
                     std::span<std::uint8_t> buffer) {
    if (command == I2C_NO_COMMAND) return TaviI2CReadWriteCombined(channel, address, {}, buffer);
    return TaviI2CWriteReadCombined(channel, address, offset_bytes(command), buffer);
}

bool EC_I2CWriteBlock(std::uint8_t channel, std::uint16_t address, std::uint32_t command,
                      std::span<const std::uint8_t> data) {
    std::vector<std::uint8_t> bytes = offset_bytes(command);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return TaviI2CWriteReadCombined(channel, address, bytes, {});
}

bool EC_I2CRead(std::uint16_t address, std::span<std::uint8_t> buffer) {
    const auto& s = i2c_state();
    if (s.i2c_mode == 0) return TaviI2CReadWriteCombined(I2C_VENDOR_CHANNEL, address, {}, buffer);
    auto offset = two_bytes(s.i2c_current_offset);
    if (s.i2c_mode == 1) offset.pop_back();
    return TaviI2CWriteReadCombined(I2C_VENDOR_CHANNEL, address, offset, buffer);
}

bool EC_I2CWrite(std::uint16_t address, std::span<const std::uint8_t> data) {
    return TaviI2CWriteReadCombined(I2C_VENDOR_CHANNEL, address, data, {});
}

bool EC_SetI2CMode(std::uint32_t mode) {
    if (mode > 2) return false;
    auto& s = i2c_state();
    s.i2c_mode = mode;
    s.i2c_current_offset = 0;
    return true;
}

bool EC_I2CSMBGetFrequency(std::uint8_t channel, std::uint32_t& khz) {
    switch (core::state().chip_type) {
        case core::CHIP_TYPE_INDEX_PORT:
            khz = 0;
            return true;
        case core::CHIP_TYPE_MAILBOX: {
            ec::mbox_request rq = ec::make_request(ec::MBOX_CMD_SMB_FREQ_GET, channel);
            if (!ec::ECLib_get_smb_freq(rq)) return false;
            if (rq.rq_data[0] == 0) {
                khz = rq.rq_data[1];
                return true;
            }
            // A code the library does not know leaves the caller's value.
            for (const auto& speed : kSpeedCodes) {
                if (speed.code == rq.rq_data[0]) khz = speed.khz;
            }
            return true;
        }
        default:
            return false;
    }
}

bool EC_I2CSMBSetFrequency(std::uint8_t channel, std::uint32_t khz) {
    switch (core::state().chip_type) {
        case core::CHIP_TYPE_INDEX_PORT:
            return true;
        case core::CHIP_TYPE_MAILBOX: {
            ec::mbox_request rq = ec::make_request(ec::MBOX_CMD_SMB_FREQ_SET, channel);
            rq.rq_data[0] = 0;
            rq.rq_data[1] = static_cast<std::uint8_t>(khz);
            for (const auto& speed : kSpeedCodes) {
                if (speed.khz == khz) rq.rq_data[0] = speed.code;
            }
            if (rq.rq_data[0] != 0) rq.rq_data[1] = 0;
            return ec::ECLib_set_smb_freq(rq);
        }
        default:
            return false;
    }
}

}  // namespace boardlib::i2c
