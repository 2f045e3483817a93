// The controller SMBus exports: every SMBus protocol on the controller's channels, the channel
// for mailbox transfers, and the multi-byte transfers on channel 0x28.

#include <algorithm>
#include <span>

#include "boardlib/api/kelvra.h"
#include "boardlib/core/export_frame.h"
#include "boardlib/ec_smbus/ec_smbus_state.h"
#include "boardlib/ec_smbus/multi_byte.h"
#include "boardlib/ec_smbus/register_block.h"
#include "boardlib/ec_smbus/smbus_transfer.h"

using namespace boardlib::core;
using namespace boardlib::ec_smbus;

namespace {

// Keeps the low byte, so a caller's 0x1A0 becomes 0xA0 without an error.
std::uint8_t low_byte(uint32_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

// Block exports set count themselves afterwards; for the other protocols it stays 0, which passes
// the length limits of both transports.
SmbusTransfer transfer_of(std::uint8_t protocol, uint32_t address, uint32_t command = 0) {
    SmbusTransfer t;
    t.protocol = protocol;
    t.address = low_byte(address);
    t.command = low_byte(command);
    return t;
}

uint32_t run_without_result(SmbusTransfer t) {
    return run_export([&]() -> uint32_t { return run_transfer(t); });
}

// A transfer whose result goes to the caller's pointer, only on success.
template <class Result, class Take>
uint32_t run_with_result(SmbusTransfer t, Result* result, Take take) {
    return run_export([&]() -> uint32_t {
        // Refused before the transfer runs, so a call with nowhere to put its result starts
        // nothing on the bus.
        if (result == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        const uint32_t status = run_transfer(t);
        if (status == EAPI_STATUS_SUCCESS) *result = take(t);
        return status;
    });
}

// Receive byte and read byte both leave their result in data[0], whichever register or mailbox
// field it came from, so one reader serves both exports.
std::uint8_t first_byte(const SmbusTransfer& t) {
    return t.data[0];
}

}  // namespace

extern "C" uint32_t TaviECSetChannelDeviceID(uint32_t index) {
    // Needs no initialisation, only the export mutex.
    try {
        ExportLock lock;
        // Indexes 0 to 3 give 0x2F, 0x29, 0x2A and 0x28; a larger one leaves the channel as it
        // was. The choice matters to mailbox transfers only, because the index-port path tries its
        // own fixed channels.
        if (index >= CHANNEL_BY_INDEX.size()) return EAPI_STATUS_UNSUPPORTED;
        ec_smbus_state().ec_smbus_channel = CHANNEL_BY_INDEX[index];
        return EAPI_STATUS_SUCCESS;
    } catch (...) {
        // An exception must not cross the C interface, so a failure to take the lock also ends as
        // a status.
        return EAPI_STATUS_ERROR;
    }
}

extern "C" uint32_t TaviECSMBusReadQuick(uint32_t address) {
    return run_without_result(transfer_of(PROTOCOL_READ_QUICK, address));
}

extern "C" uint32_t TaviECSMBusWriteQuick(uint32_t address) {
    return run_without_result(transfer_of(PROTOCOL_WRITE_QUICK, address));
}

extern "C" uint32_t TaviECSMBusScanDevice(uint32_t address) {
    // Holds the export mutex only inside the read quick.
    if (state().lib_initialised.load() == 0) return EAPI_STATUS_NOT_INITIALIZED;
    // The scan takes a 7-bit address while the transfer wants the 8-bit form: 0x50 is probed as
    // 0xA0.
    return TaviECSMBusReadQuick((address * 2) & 0xFF) == EAPI_STATUS_SUCCESS ? EAPI_STATUS_SUCCESS
                                                                             : EAPI_STATUS_ERROR;
}

extern "C" uint32_t TaviECSMBusSendByte(uint32_t address, uint32_t byte) {
    SmbusTransfer t = transfer_of(PROTOCOL_SEND_BYTE, address);
    // A send byte has no command; its value travels in data[0].
    t.data[0] = low_byte(byte);
    return run_without_result(t);
}

extern "C" uint32_t TaviECSMBusWriteByte(uint32_t address, uint32_t command, uint32_t byte) {
    SmbusTransfer t = transfer_of(PROTOCOL_WRITE_BYTE, address, command);
    t.data[0] = low_byte(byte);
    return run_without_result(t);
}

extern "C" uint32_t TaviECSMBusWriteWord(uint32_t address, uint32_t command, uint32_t word) {
    SmbusTransfer t = transfer_of(PROTOCOL_WRITE_WORD, address, command);
    // Low byte first: 0x1234 puts 0x34 in data[0] and 0x12 in data[1], the order that the word
    // read joins again.
    t.data[0] = low_byte(word);
    t.data[1] = low_byte(word >> 8);
    return run_without_result(t);
}

extern "C" uint32_t TaviECSMBusReceiveByte(uint32_t address, uint8_t* byte) {
    return run_with_result(transfer_of(PROTOCOL_RECEIVE_BYTE, address), byte, first_byte);
}

extern "C" uint32_t TaviECSMBusReadByte(uint32_t address, uint32_t command, uint8_t* byte) {
    return run_with_result(transfer_of(PROTOCOL_READ_BYTE, address, command), byte, first_byte);
}

extern "C" uint32_t TaviECSMBusReadWord(uint32_t address, uint32_t command, uint16_t* word) {
    return run_with_result(
        transfer_of(PROTOCOL_READ_WORD, address, command), word,
        [](const SmbusTransfer& t) { return static_cast<uint16_t>(t.data[0] | (t.data[1] << 8)); });
}

extern "C" uint32_t TaviECSMBusReadBlock(uint32_t address, uint32_t command, uint8_t* buffer,
                                         uint8_t* count) {
    return run_export([&]() -> uint32_t {
        // count is input and output, so it is required; a null buffer is accepted only when no
        // bytes are asked for.
        if (count == nullptr || (buffer == nullptr && *count > 0)) {
            return EAPI_STATUS_INVALID_PARAMETER;
        }
        const uint32_t fits = check_block(*count, BlockDirection::Read);
        if (fits != EAPI_STATUS_SUCCESS) return fits;
        SmbusTransfer t = transfer_of(PROTOCOL_READ_BLOCK, address, command);
        t.count = *count;
        const uint32_t status = run_transfer(t);
        if (status != EAPI_STATUS_SUCCESS) return status;
        // Both transports cap t.count at the number asked for, so the copy stays within the
        // caller's buffer. Asking for 32 and getting 8 copies 8 bytes and sets *count to 8. The
        // test keeps a null buffer out of copy_n.
        if (t.count > 0) std::copy_n(t.data.begin(), t.count, buffer);
        *count = t.count;
        return status;
    });
}

extern "C" uint32_t TaviECSMBusWriteBlock(uint32_t address, uint32_t command, const uint8_t* data,
                                          uint32_t count) {
    return run_export([&]() -> uint32_t {
        const std::uint8_t bytes = low_byte(count);
        // The test uses the reduced count that also sizes the span below, so a null pointer passes
        // only when no byte will be read.
        if (data == nullptr && bytes > 0) return EAPI_STATUS_INVALID_PARAMETER;
        const uint32_t fits = check_block(bytes, BlockDirection::Write);
        if (fits != EAPI_STATUS_SUCCESS) return fits;
        SmbusTransfer t = transfer_of(PROTOCOL_WRITE_BLOCK, address, command);
        if (!take_block(t, std::span<const std::uint8_t>(data, bytes))) {
            return EAPI_STATUS_INVALID_PARAMETER;
        }
        return run_transfer(t);
    });
}

extern "C" uint32_t TaviECSMBusReadByteMulti(uint32_t address, uint32_t command, uint8_t* buffer,
                                             uint32_t count) {
    return run_export([&]() -> uint32_t {
        // Stricter than the block exports: a null buffer is refused even with a count of 0.
        if (buffer == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        return read_byte_multi(low_byte(address), low_byte(command), buffer, low_byte(count))
                   ? EAPI_STATUS_SUCCESS
                   : EAPI_STATUS_ERROR;
    });
}

extern "C" uint32_t TaviECSMBusWriteByteMulti(uint32_t address, uint32_t command,
                                              const uint8_t* data, uint32_t count) {
    return run_export([&]() -> uint32_t {
        if (data == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        // A failure can come after part of the data was written: with a count of 4 and a failure
        // on the third byte, the first two transfers are already done and are not undone.
        return write_byte_multi(low_byte(address), low_byte(command), data, low_byte(count))
                   ? EAPI_STATUS_SUCCESS
                   : EAPI_STATUS_ERROR;
    });
}
