// The chipset SMBus host behind the driver: each request carries the transfer record (errCode,
// commandUsed, length, address, command, data, then the data bytes) and is answered by the
// devices of the configuration. A device that does not answer gives errCode 0x10, an injected
// failure 0x11; a scan finds no device as a data byte of 0. Every request is one line of the
// trace.

#include <algorithm>
#include <cstring>

#include "sim/ec/controller.h"

namespace sim::ec {

namespace {

constexpr std::uint32_t kFirstFunction = 0xB9E;
constexpr std::uint32_t kLastFunction = 0xBA8;
constexpr std::uint32_t kResetFunction = 0xBB8;
constexpr std::uint32_t kScanFunction = 0xB9F;
constexpr std::uint32_t kHeaderBytes = 15;
constexpr std::uint32_t kRecordBytes = 48;
constexpr unsigned kBlockBytes = 32;

constexpr std::uint32_t kNoDevice = 0x10;
constexpr std::uint32_t kInjected = 0x11;

// Offsets in the record.
constexpr std::size_t kLength = 8;
constexpr std::size_t kAddress = 12;
constexpr std::size_t kCommand = 13;
constexpr std::size_t kDataByte = 14;
constexpr std::size_t kBuffer = 15;

std::optional<std::uint32_t> smbus_function(std::uint32_t code) {
    if ((code & 0xFFFF0003u) != 0x9C400000u) return std::nullopt;
    const std::uint32_t function = (code >> 2) & 0xFFF;
    if ((function >= kFirstFunction && function <= kLastFunction) || function == kResetFunction) {
        return function;
    }
    return std::nullopt;
}

void set_u32(std::uint8_t* record, std::size_t at, std::uint32_t value) {
    std::memcpy(record + at, &value, sizeof value);
}

std::uint32_t u32(const std::uint8_t* record, std::size_t at) {
    std::uint32_t value = 0;
    std::memcpy(&value, record + at, sizeof value);
    return value;
}

}  // namespace

bool Controller::chipset_smbus(std::uint32_t code, void* buffer, std::uint32_t in_size,
                               std::uint32_t out_size) {
    const auto function = smbus_function(code);
    if (!function || buffer == nullptr || in_size < kHeaderBytes) return false;
    std::lock_guard<std::mutex> lock(guard_);
    std::array<std::uint8_t, kRecordBytes> record{};
    const std::uint32_t size = std::min(in_size, kRecordBytes);
    std::memcpy(record.data(), buffer, size);
    trace_.record(S(static_cast<std::uint16_t>(*function), record[kAddress], record[kCommand],
                    record[kDataByte], u32(record.data(), kLength)));
    bool injected = false;
    for (const std::uint32_t key : {*function, std::uint32_t{0}}) {
        auto failing = chipset_fail_.find(key);
        if (injected || failing == chipset_fail_.end() || failing->second == 0) continue;
        if (failing->second != FAIL_ALWAYS) --failing->second;
        injected = true;
    }
    if (injected) {
        set_u32(record.data(), 0, kInjected);
    } else {
        chipset_transfer(*function, record.data(), size);
    }
    std::memcpy(buffer, record.data(), std::min(out_size, kRecordBytes));
    return true;
}

void Controller::chipset_transfer(std::uint32_t function, std::uint8_t* record,
                                  std::uint32_t size) {
    set_u32(record, 0, 0);
    if (function == kResetFunction) return;
    const auto found = chipset_.find(record[kAddress]);
    if (found == chipset_.end()) {
        if (function == kScanFunction) {
            record[kDataByte] = 0;  // nobody answered
        } else {
            set_u32(record, 0, kNoDevice);
        }
        return;
    }
    const SlaveAccess device = SlaveAccess::of(found->second);
    const std::uint8_t command = record[kCommand];
    std::uint8_t* data = &record[kDataByte];
    std::uint8_t* block = &record[kBuffer];
    bool ok = true;
    switch (function) {
        case 0xB9F:  // scan: the device answers with its next byte
        case 0xBA2:  // receive byte
            ok = device.i2c_read(1, data);
            break;
        case 0xBA1:
            *device.pointer = *data;
            break;
        case 0xBA3:
            ok = device.write(command, *data);
            break;
        case 0xBA4:
            ok = device.read_run(command, 1, data);
            break;
        case 0xBA5:
            ok = device.write_run(command, block, 2);
            break;
        case 0xBA6:
            ok = device.read_run(command, 2, block);
            break;
        case 0xBA7: {
            const std::uint32_t carried = size > kBuffer ? size - kBuffer : 0;
            const auto count =
                std::min({u32(record, kLength), carried, std::uint32_t{kBlockBytes}});
            ok = device.write_run(command, block, count);
            break;
        }
        case 0xBA8:  // the device's block is always 32 bytes long
            set_u32(record, kLength, kBlockBytes);
            ok = device.read_run(command, kBlockBytes, block);
            break;
        default:
            break;
    }
    if (!ok) set_u32(record, 0, kInjected);
}

std::optional<std::vector<std::uint8_t>> Controller::chipset_device_bytes(std::uint8_t slave,
                                                                          std::uint16_t address,
                                                                          unsigned count) const {
    std::lock_guard<std::mutex> lock(guard_);
    const auto found = chipset_.find(slave);
    if (found == chipset_.end()) return std::nullopt;
    return found->second.bytes(address, count);
}

void Controller::set_chipset_fail(std::uint32_t function, unsigned times) {
    std::lock_guard<std::mutex> lock(guard_);
    chipset_fail_[function] = times;
}

}  // namespace sim::ec
