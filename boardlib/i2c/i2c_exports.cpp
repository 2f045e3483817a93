// The I2C exports: the EAPI transfers on bus ids 0 to 3, the bus speed, the offset mode and the
// address-pointer read and write on channel 0x2F.

#include <span>

#include "boardlib/api/kelvra.h"
#include "boardlib/core/export_frame.h"
#include "boardlib/ec_smbus/register_block.h"
#include "boardlib/i2c/i2c_combined.h"
#include "boardlib/i2c/i2c_operations.h"
#include "boardlib/i2c/i2c_state.h"

using namespace boardlib::core;
using namespace boardlib::i2c;
using boardlib::ec_smbus::CHANNEL_BY_INDEX;

namespace {

bool valid_bus(uint32_t bus) {
    return bus < CHANNEL_BY_INDEX.size();
}

std::uint16_t address16(uint32_t address) {
    return static_cast<std::uint16_t>(address & 0xFFFF);
}

// Lengths that the controller's transport cannot carry, refused before a byte of the caller's
// buffers is read. One rule for every export, reads and writes alike: a count that no transfer
// could carry is a block length the caller may not ask for, 0xFFFFFEFD, as a count beyond the
// caller's own buffer is. A controller without I2C refuses every transfer with the export's
// failure status.
std::optional<uint32_t> beyond_transport(std::size_t write_bytes, std::size_t read_bytes,
                                         bool read_after_write,
                                         uint32_t failure = EAPI_STATUS_ERROR) {
    const auto transport = i2c_transport();
    if (!transport) return failure;
    const unsigned read_limit =
        read_after_write ? transport->read_after_write : transport->read_bytes;
    if (write_bytes > transport->write_bytes || read_bytes > read_limit) {
        return EAPI_STATUS_INVALID_BLOCK_LENGTH;
    }
    return std::nullopt;
}

uint32_t done_or(bool done, uint32_t failure) {
    return done ? EAPI_STATUS_SUCCESS : failure;
}

}  // namespace

extern "C" uint32_t EApiSetI2CMode(uint32_t mode) {
    return run_export(
        [&]() -> uint32_t { return done_or(EC_SetI2CMode(mode), EAPI_STATUS_INVALID_PARAMETER); });
}

extern "C" uint32_t EApiI2CGetBusCap(uint32_t bus, uint32_t* max_block_length) {
    return run_export([&]() -> uint32_t {
        if (max_block_length == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        if (!valid_bus(bus)) return EAPI_STATUS_UNSUPPORTED;
        *max_block_length = I2C_BLOCK_LENGTH;
        return EAPI_STATUS_SUCCESS;
    });
}

extern "C" uint32_t EApiI2CWriteReadRaw(uint32_t bus, uint32_t address, const void* write_buffer,
                                        uint32_t write_count, void* read_buffer,
                                        uint32_t read_buffer_length, uint32_t read_count) {
    return run_export([&]() -> uint32_t {
        if (write_count > 0 && write_buffer == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        if (read_count > 0 && read_buffer == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        if (write_count == 0 && read_count == 0) return EAPI_STATUS_INVALID_PARAMETER;
        if (write_count > 0 && write_count > read_buffer_length) {
            return EAPI_STATUS_INVALID_BLOCK_LENGTH;
        }
        if (read_count > read_buffer_length) return EAPI_STATUS_INVALID_BLOCK_LENGTH;
        if (!valid_bus(bus)) return EAPI_STATUS_UNSUPPORTED;
        if (const auto refused = beyond_transport(write_count, read_count, true)) return *refused;
        const std::span<const std::uint8_t> write(static_cast<const std::uint8_t*>(write_buffer),
                                                  write_count);
        const std::span<std::uint8_t> read(static_cast<std::uint8_t*>(read_buffer), read_count);
        return done_or(
            TaviI2CWriteReadCombined(CHANNEL_BY_INDEX[bus], address16(address), write, read),
            EAPI_STATUS_ERROR);
    });
}

extern "C" uint32_t EApiI2CReadTransfer(uint32_t bus, uint32_t address, uint32_t command,
                                        void* buffer, uint32_t buffer_length, uint32_t count) {
    return run_export([&]() -> uint32_t {
        if (buffer == nullptr || count == 0 || buffer_length == 0) {
            return EAPI_STATUS_INVALID_PARAMETER;
        }
        if (count > buffer_length) return EAPI_STATUS_INVALID_BLOCK_LENGTH;
        if (!valid_bus(bus)) return EAPI_STATUS_UNSUPPORTED;
        if (const auto refused =
                beyond_transport(offset_bytes(command).size(), count, command != I2C_NO_COMMAND)) {
            return *refused;
        }
        const std::span<std::uint8_t> bytes(static_cast<std::uint8_t*>(buffer), count);
        return done_or(EC_I2CReadBlock(CHANNEL_BY_INDEX[bus],
                                       static_cast<std::uint8_t>(address & 0xFF), command, bytes),
                       EAPI_STATUS_ERROR);
    });
}

extern "C" uint32_t EApiI2CWriteTransfer(uint32_t bus, uint32_t address, uint32_t command,
                                         const void* buffer, uint32_t count) {
    return run_export([&]() -> uint32_t {
        if (buffer == nullptr || count == 0) return EAPI_STATUS_INVALID_PARAMETER;
        if (!valid_bus(bus)) return EAPI_STATUS_UNSUPPORTED;
        if (const auto refused = beyond_transport(offset_bytes(command).size() + count, 0, true)) {
            return *refused;
        }
        const std::span<const std::uint8_t> data(static_cast<const std::uint8_t*>(buffer), count);
        return done_or(EC_I2CWriteBlock(CHANNEL_BY_INDEX[bus], address16(address), command, data),
                       EAPI_STATUS_ERROR);
    });
}

extern "C" uint32_t EApiI2CProbeDevice(uint32_t bus, uint32_t address) {
    // Holds the export mutex only inside each read, so another caller may run between them.
    if (state().lib_initialised.load() == 0) return EAPI_STATUS_NOT_INITIALIZED;
    std::uint8_t byte = 0;
    const uint32_t first = EApiI2CReadTransfer(bus, address, 0, &byte, 1, 1);
    if (first != EAPI_STATUS_SUCCESS) return first;
    return EApiI2CReadTransfer(bus, address, 0, &byte, 1, 1);
}

extern "C" uint32_t EApiGetI2CSMBFrequency(uint32_t bus, uint32_t* khz) {
    return run_export([&]() -> uint32_t {
        if (!valid_bus(bus)) return EAPI_STATUS_UNSUPPORTED;
        if (khz == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        std::uint32_t value = *khz;
        if (!EC_I2CSMBGetFrequency(CHANNEL_BY_INDEX[bus], value)) return EAPI_STATUS_ERROR;
        *khz = value;
        return EAPI_STATUS_SUCCESS;
    });
}

extern "C" uint32_t EApiSetI2CSMBFrequency(uint32_t bus, uint32_t khz) {
    return run_export([&]() -> uint32_t {
        constexpr uint32_t kFastMode = 400;
        constexpr uint32_t kLowSpeedLimit = 100;
        if (khz > kLowSpeedLimit && khz != kFastMode) return EAPI_STATUS_INVALID_PARAMETER;
        if (!valid_bus(bus)) return EAPI_STATUS_UNSUPPORTED;
        return done_or(EC_I2CSMBSetFrequency(CHANNEL_BY_INDEX[bus], khz), EAPI_STATUS_ERROR);
    });
}

extern "C" uint32_t TaviI2CRead(uint32_t address, uint8_t* buffer, uint32_t length) {
    return run_export([&]() -> uint32_t {
        if (buffer == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        const std::size_t offset = i2c_state().i2c_mode;  // offset bytes written first
        if (const auto refused =
                beyond_transport(offset, length, offset != 0, EAPI_STATUS_READ_ERROR)) {
            return *refused;
        }
        return done_or(EC_I2CRead(address16(address), std::span<std::uint8_t>(buffer, length)),
                       EAPI_STATUS_READ_ERROR);
    });
}

extern "C" uint32_t TaviI2CWrite(uint32_t address, const uint8_t* data, uint32_t length) {
    return run_export([&]() -> uint32_t {
        if (data == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        if (const auto refused = beyond_transport(length, 0, true, EAPI_STATUS_WRITE_ERROR)) {
            return *refused;
        }
        return done_or(EC_I2CWrite(address16(address), std::span<const std::uint8_t>(data, length)),
                       EAPI_STATUS_WRITE_ERROR);
    });
}
