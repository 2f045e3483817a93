// Transfers on the controller's SMBus/I2C channels through the mailbox: the protocol number in
// register 0, channel, slave and command in registers 2 to 4, lengths in 5 and 6, data from 7.
// Status 0x80 is success. The board EEPROM (slave 0xA2 on channel 0x2B) and the devices of the
// configuration answer; each device is 256 byte registers.

#include <algorithm>

#include "sim/ec/controller.h"

namespace sim::ec {

namespace {

constexpr std::uint8_t kSmbusOk = 0x80;
constexpr std::uint8_t kSmbusNoDevice = 0x10;
constexpr std::uint8_t kSmbusDeviceError = 0x11;
constexpr std::uint8_t kEepromChannel = 0x2B;
constexpr std::uint8_t kEepromSlave = 0xA2;
constexpr unsigned kDataRegisters = 41;  // registers 7 to 47
constexpr unsigned kBlockLength = 32;

}  // namespace

void Controller::store_eeprom(std::uint8_t address, std::uint8_t value) {
    eeprom_[address] = readback_faults_.count(address) ? static_cast<std::uint8_t>(~value) : value;
}

std::uint8_t Controller::run_smbus(std::uint8_t command) {
    auto& r = mailbox_;
    const unsigned protocol = command & 0x7F;
    const std::uint8_t channel = r[2];
    const std::uint8_t slave = r[3];
    const std::uint8_t reg = r[4];
    const bool is_eeprom = channel == kEepromChannel && slave == kEepromSlave;
    const auto device = smbus_.find({channel, slave});
    if (!is_eeprom && device == smbus_.end()) return kSmbusNoDevice;
    std::uint8_t& pointer = smbus_pointer_[{channel, slave}];
    auto read = [&](std::uint8_t address) -> std::optional<std::uint8_t> {
        if (!is_eeprom) return device->second[address];
        if (failing_eeprom_bytes_.count(address)) return std::nullopt;
        return eeprom_[address];
    };
    auto write = [&](std::uint8_t address, std::uint8_t value) {
        if (!is_eeprom) {
            device->second[address] = value;
            return true;
        }
        if (failing_eeprom_bytes_.count(address)) return false;
        store_eeprom(address, value);
        return true;
    };
    // Reads `count` bytes from `address` on into `out`; false when one of them fails.
    auto read_run = [&](std::uint8_t address, unsigned count, std::uint8_t* out) {
        for (unsigned i = 0; i < count; ++i) {
            const auto byte = read(static_cast<std::uint8_t>(address + i));
            if (!byte) return false;
            out[i] = *byte;
        }
        return true;
    };
    switch (protocol) {
        case 1: {  // long read into the buffer RAM, from the offset written first
            const unsigned count = r[5] == 0 ? 256 : r[5];
            if (r[6] != 0) pointer = r[7];
            buffer_ram_.fill(0);
            return read_run(pointer, count, buffer_ram_.data()) ? kSmbusOk : kSmbusDeviceError;
        }
        case 2:
        case 3:
            return kSmbusOk;
        case 4:
            pointer = r[7];
            return kSmbusOk;
        case 5: {
            const auto byte = read(pointer);
            if (!byte) return kSmbusDeviceError;
            r[7] = *byte;
            ++pointer;
            return kSmbusOk;
        }
        case 6:
            return write(reg, r[7]) ? kSmbusOk : kSmbusDeviceError;
        case 7:
            return read_run(reg, 1, &r[7]) ? kSmbusOk : kSmbusDeviceError;
        case 8:
            return write(reg, r[7]) && write(static_cast<std::uint8_t>(reg + 1), r[8])
                       ? kSmbusOk
                       : kSmbusDeviceError;
        case 9:
            return read_run(reg, 2, &r[7]) ? kSmbusOk : kSmbusDeviceError;
        case 10: {
            const unsigned count = std::min<unsigned>(r[6], kDataRegisters);
            for (unsigned i = 0; i < count; ++i) {
                if (!write(static_cast<std::uint8_t>(reg + i), r[7 + i])) return kSmbusDeviceError;
            }
            return kSmbusOk;
        }
        case 11:
            r[5] = kBlockLength;
            return read_run(reg, kBlockLength, &r[7]) ? kSmbusOk : kSmbusDeviceError;
        case 14:
        case 15: {  // the first byte written sets the offset, the rest are written from it
            const unsigned count = std::min<unsigned>(r[6], kDataRegisters);
            if (count != 0) pointer = r[7];
            for (unsigned i = 1; i < count; ++i) {
                if (!write(pointer, r[7 + i])) return kSmbusDeviceError;
                ++pointer;
            }
            const unsigned reads = std::min<unsigned>(r[5], kDataRegisters);
            if (!read_run(pointer, reads, &r[7])) return kSmbusDeviceError;
            pointer = static_cast<std::uint8_t>(pointer + reads);
            return kSmbusOk;
        }
        default:
            return kSmbusNoDevice;
    }
}

}  // namespace sim::ec
