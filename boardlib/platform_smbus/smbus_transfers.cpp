#include "boardlib/platform_smbus/smbus_transfers.h"

#include <algorithm>

#include "boardlib/core/bounded_copy.h"
#include "boardlib/core/status.h"
#include "boardlib/driver/driver_access.h"
#include "boardlib/driver/driver_contract.h"
#include "boardlib/platform_smbus/smbus_record.h"

namespace boardlib::platform_smbus {

namespace {

using namespace boardlib::driver;

constexpr std::uint8_t kReadFill = 0xFF;
constexpr std::uint32_t kMultiBytePauseMs = 5;

bool request_with_second_try(std::uint32_t code) {
    return smbus_request(code, 1) || smbus_request(code, 1);
}

}  // namespace

bool SMBusReadByte(std::uint8_t address, std::uint8_t command, std::uint8_t& byte) {
    prepare(address, true, command, kReadFill, 1);
    if (!request_with_second_try(IOCTL_SMBUS_READ_BYTE)) return false;
    byte = smbus_record().data;
    return true;
}

bool SMBusWriteByte(std::uint8_t address, std::uint8_t command, std::uint8_t value) {
    prepare(address, true, command, value, 1);
    return request_with_second_try(IOCTL_SMBUS_WRITE_BYTE);
}

bool SMBusReceiveByte(std::uint8_t address, std::uint8_t& byte) {
    prepare(address, false, 0, kReadFill, 1);
    if (!smbus_request(IOCTL_SMBUS_RECEIVE_BYTE, 1)) return false;
    byte = smbus_record().data;
    return true;
}

bool SMBusSendByte(std::uint8_t address, std::uint8_t value) {
    prepare(address, false, 0, value, 1);
    return smbus_request(IOCTL_SMBUS_SEND_BYTE, 1);
}

bool SMBusReadWord(std::uint8_t address, std::uint8_t command, std::uint16_t& word) {
    prepare(address, true, command, kReadFill, 2);
    if (!smbus_request(IOCTL_SMBUS_READ_WORD, 2)) return false;
    const auto& record = smbus_record();
    word = static_cast<std::uint16_t>(record.buffer[0] | (record.buffer[1] << 8));
    return true;
}

bool SMBusWriteWord(std::uint8_t address, std::uint8_t command, std::uint16_t word) {
    prepare(address, true, command, kReadFill, 2);
    auto& record = smbus_record();
    record.buffer[0] = static_cast<std::uint8_t>(word & 0xFF);
    record.buffer[1] = static_cast<std::uint8_t>(word >> 8);
    return smbus_request(IOCTL_SMBUS_WRITE_WORD, 2);
}

bool SMBusQuick(std::uint32_t code, std::uint8_t address) {
    prepare(address, false, 0, 0, 0);
    return smbus_request(code, 0);
}

bool SMBusReset() {
    prepare(0, false, 0, 0, 0);
    return smbus_request(IOCTL_SMBUS_RESET, 0);
}

std::uint32_t SMBusScanDevice(std::uint8_t address) {
    prepare(static_cast<std::uint8_t>(address * 2), false, 0, kReadFill, 1);
    if (!smbus_request(IOCTL_SMBUS_SCAN, 1)) return core::KELVRA_STATUS_SMBUS_SCAN_ERROR;
    const std::uint8_t first = smbus_record().data;
    // The second read starts from the record as the first left it.
    if (!smbus_request(IOCTL_SMBUS_SCAN, 1)) return core::KELVRA_STATUS_SMBUS_SCAN_ERROR;
    const std::uint8_t second = smbus_record().data;
    return first != 0 || second != 0 ? core::EAPI_STATUS_SUCCESS : core::EAPI_STATUS_ERROR;
}

bool SMBusWriteBlock(std::uint8_t address, std::uint8_t command,
                     std::span<const std::uint8_t> data) {
    prepare(address, true, command, kReadFill, static_cast<std::uint32_t>(data.size()));
    if (!core::copy_bounded(data, smbus_record().buffer)) return false;
    return smbus_request(IOCTL_SMBUS_WRITE_BLOCK,
                         std::max<std::uint32_t>(static_cast<std::uint32_t>(data.size()), 1));
}

bool SMBusReadBlock(std::uint8_t address, std::uint8_t command, std::uint8_t* data,
                    std::uint8_t& count) {
    if (count > SMBUS_BLOCK_BYTES) return false;
    prepare(address, true, command, kReadFill, count);
    if (!smbus_request(IOCTL_SMBUS_READ_BLOCK, std::max<std::uint32_t>(count, 1))) return false;
    const auto& record = smbus_record();
    // The driver's count, but never more than was asked for.
    const auto read = std::min(static_cast<std::uint8_t>(record.length & 0xFF), count);
    std::copy_n(record.buffer, read, data);
    count = read;
    return true;
}

bool SMBusReadByteMulti(std::uint8_t address, std::uint8_t command, std::uint8_t* data,
                        std::uint8_t count) {
    for (unsigned i = 0; i < count; ++i) {
        prepare(address, true, static_cast<std::uint8_t>(command + i), kReadFill, 1);
        if (!smbus_request(IOCTL_SMBUS_READ_BYTE, 1)) return false;
        data[i] = smbus_record().data;
        driver::pause_ms(kMultiBytePauseMs);
    }
    return true;
}

bool SMBusWriteByteMulti(std::uint8_t address, std::uint8_t command, const std::uint8_t* data,
                         std::uint8_t count) {
    for (unsigned i = 0; i < count; ++i) {
        prepare(address, true, static_cast<std::uint8_t>(command + i), data[i], 1);
        if (!smbus_request(IOCTL_SMBUS_WRITE_BYTE, 1)) return false;
        driver::pause_ms(kMultiBytePauseMs);
    }
    return true;
}

}  // namespace boardlib::platform_smbus
