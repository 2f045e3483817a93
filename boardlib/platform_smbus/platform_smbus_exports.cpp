// The chipset SMBus exports: the TaviSMBus* family, and the VyrLibSMBus* exports that test their
// pointer and call the TaviSMBus* export of the same name.

#include <span>

#include "boardlib/api/kelvra.h"
#include "boardlib/core/export_frame.h"
#include "boardlib/driver/driver_contract.h"
#include "boardlib/platform_smbus/smbus_transfers.h"

using namespace boardlib::core;
using namespace boardlib::platform_smbus;
namespace drv = boardlib::driver;

namespace {

std::uint8_t low_byte(uint32_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

uint32_t done_or(bool done, uint32_t failure) {
    return done ? EAPI_STATUS_SUCCESS : failure;
}

// The VyrLib frame: the export mutex, initialisation, the pointer, then the TaviSMBus* export
// (which takes the mutex once more).
template <class Call>
uint32_t wrapped(const void* pointer, Call&& call) {
    return run_export([&]() -> uint32_t {
        if (pointer == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        return call();
    });
}

}  // namespace

extern "C" uint32_t TaviSMBusReadByte(uint32_t address, uint32_t offset, uint8_t* result) {
    return run_export([&]() -> uint32_t {
        if (result == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        std::uint8_t byte = 0;
        if (!SMBusReadByte(low_byte(address), low_byte(offset), byte)) {
            return EAPI_STATUS_READ_ERROR;
        }
        *result = byte;
        return EAPI_STATUS_SUCCESS;
    });
}

extern "C" uint32_t TaviSMBusWriteByte(uint32_t address, uint32_t command, uint32_t value) {
    return run_export([&]() -> uint32_t {
        return done_or(SMBusWriteByte(low_byte(address), low_byte(command), low_byte(value)),
                       EAPI_STATUS_WRITE_ERROR);
    });
}

extern "C" uint32_t TaviSMBusReceiveByte(uint32_t address, uint8_t* result) {
    return run_export([&]() -> uint32_t {
        if (result == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        std::uint8_t byte = 0;
        if (!SMBusReceiveByte(low_byte(address), byte)) return EAPI_STATUS_READ_ERROR;
        *result = byte;
        return EAPI_STATUS_SUCCESS;
    });
}

extern "C" uint32_t TaviSMBusSendByte(uint32_t address, uint32_t value) {
    return run_export([&]() -> uint32_t {
        return done_or(SMBusSendByte(low_byte(address), low_byte(value)), EAPI_STATUS_WRITE_ERROR);
    });
}

extern "C" uint32_t TaviSMBusReadWord(uint32_t address, uint32_t command, uint16_t* result) {
    return run_export([&]() -> uint32_t {
        if (result == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        std::uint16_t word = 0;
        if (!SMBusReadWord(low_byte(address), low_byte(command), word)) return EAPI_STATUS_ERROR;
        *result = word;
        return EAPI_STATUS_SUCCESS;
    });
}

extern "C" uint32_t TaviSMBusWriteWord(uint32_t address, uint32_t command, uint32_t value) {
    return run_export([&]() -> uint32_t {
        return done_or(SMBusWriteWord(low_byte(address), low_byte(command),
                                      static_cast<std::uint16_t>(value & 0xFFFF)),
                       EAPI_STATUS_ERROR);
    });
}

extern "C" uint32_t TaviSMBusWriteQuick(uint32_t address) {
    return run_export([&]() -> uint32_t {
        return done_or(SMBusQuick(drv::IOCTL_SMBUS_WRITE_QUICK, low_byte(address)),
                       EAPI_STATUS_ERROR);
    });
}

extern "C" uint32_t TaviSMBusReadQuick(uint32_t address) {
    return run_export([&]() -> uint32_t {
        return done_or(SMBusQuick(drv::IOCTL_SMBUS_READ_QUICK, low_byte(address)),
                       EAPI_STATUS_ERROR);
    });
}

extern "C" uint32_t TaviSMBusScanDevice(uint32_t address) {
    return run_export([&]() -> uint32_t { return SMBusScanDevice(low_byte(address)); });
}

extern "C" uint32_t TaviSMBusWriteBlock(uint32_t address, uint32_t command, const uint8_t* data,
                                        uint32_t count) {
    return run_export([&]() -> uint32_t {
        if (data == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        const std::uint8_t bytes = low_byte(count);
        // Over 32: refused before the driver sees it.
        if (bytes > 32) return EAPI_STATUS_ERROR;
        return done_or(SMBusWriteBlock(low_byte(address), low_byte(command),
                                       std::span<const std::uint8_t>(data, bytes)),
                       EAPI_STATUS_ERROR);
    });
}

extern "C" uint32_t TaviSMBusReadBlock(uint32_t address, uint32_t command, uint8_t* data,
                                       uint8_t* byte_count) {
    return run_export([&]() -> uint32_t {
        if (data == nullptr || byte_count == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        // Over 32: refused before the driver sees it, the count left as it was.
        if (*byte_count > 32) return EAPI_STATUS_ERROR;
        std::uint8_t count = *byte_count;
        if (!SMBusReadBlock(low_byte(address), low_byte(command), data, count)) {
            return EAPI_STATUS_ERROR;
        }
        *byte_count = count;
        return EAPI_STATUS_SUCCESS;
    });
}

extern "C" uint32_t TaviSMBusReadByteMulti(uint32_t address, uint32_t command, uint8_t* data,
                                           uint32_t count) {
    return run_export([&]() -> uint32_t {
        if (data == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        return done_or(
            SMBusReadByteMulti(low_byte(address), low_byte(command), data, low_byte(count)),
            EAPI_STATUS_ERROR);
    });
}

extern "C" uint32_t TaviSMBusWriteByteMulti(uint32_t address, uint32_t command, const uint8_t* data,
                                            uint32_t count) {
    return run_export([&]() -> uint32_t {
        if (data == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        return done_or(
            SMBusWriteByteMulti(low_byte(address), low_byte(command), data, low_byte(count)),
            EAPI_STATUS_ERROR);
    });
}

extern "C" uint32_t TaviSMBusReset(void) {
    return run_export([]() -> uint32_t { return done_or(SMBusReset(), EAPI_STATUS_ERROR); });
}

extern "C" uint32_t VyrLibSMBusReadByte(uint32_t address, uint32_t offset, uint8_t* result) {
    return wrapped(result, [&] { return TaviSMBusReadByte(address, offset, result); });
}

extern "C" uint32_t VyrLibSMBusReadByteMulti(uint32_t address, uint32_t command, uint8_t* data,
                                             uint32_t count) {
    return wrapped(data, [&] { return TaviSMBusReadByteMulti(address, command, data, count); });
}

extern "C" uint32_t VyrLibSMBusReadWord(uint32_t address, uint32_t command, uint16_t* result) {
    return wrapped(result, [&] { return TaviSMBusReadWord(address, command, result); });
}

extern "C" uint32_t VyrLibSMBusWriteByte(uint32_t address, uint32_t command, uint32_t value) {
    return run_export([&]() -> uint32_t { return TaviSMBusWriteByte(address, command, value); });
}

extern "C" uint32_t VyrLibSMBusWriteByteMulti(uint32_t address, uint32_t command,
                                              const uint8_t* data, uint32_t count) {
    return wrapped(data, [&] { return TaviSMBusWriteByteMulti(address, command, data, count); });
}

extern "C" uint32_t VyrLibSMBusWriteWord(uint32_t address, uint32_t command, uint32_t value) {
    return run_export([&]() -> uint32_t { return TaviSMBusWriteWord(address, command, value); });
}
