// Transfers on the controller's SMBus/I2C channels through the mailbox: the protocol number in
// register 0, channel, slave and command in registers 2 to 4, lengths in 5 and 6, data from 7.
// Status 0x80 is success. The board EEPROM (slave 0xA2 on channel 0x2B) and the devices of the
// configuration answer.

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

std::uint8_t done(bool ok) {
    return ok ? kSmbusOk : kSmbusDeviceError;
}

}  // namespace

void Controller::store_eeprom(std::uint8_t address, std::uint8_t value) {
    if (stuck_eeprom_bytes_.count(address)) return;
    eeprom_[address] = readback_faults_.count(address) ? static_cast<std::uint8_t>(~value) : value;
}

std::optional<SlaveAccess> Controller::slave_on(std::uint8_t channel, std::uint8_t slave) {
    if (channel == kEepromChannel && slave == kEepromSlave) {
        SlaveAccess access;
        access.read = [this](std::uint16_t at) -> std::optional<std::uint8_t> {
            const auto address = static_cast<std::uint8_t>(at & 0xFF);
            if (failing_eeprom_bytes_.count(address)) return std::nullopt;
            return eeprom_[address];
        };
        access.write = [this](std::uint16_t at, std::uint8_t value) {
            const auto address = static_cast<std::uint8_t>(at & 0xFF);
            if (failing_eeprom_bytes_.count(address)) return false;
            store_eeprom(address, value);
            return true;
        };
        access.pointer = &eeprom_pointer_;
        return access;
    }
    const auto device = smbus_.find({channel, slave});
    if (device == smbus_.end()) return std::nullopt;
    return SlaveAccess::of(device->second);
}

std::uint8_t Controller::run_smbus(std::uint8_t command) {
    auto& r = mailbox_;
    const unsigned protocol = command & 0x7F;
    const std::uint8_t reg = r[4];
    const auto device = slave_on(r[2], r[3]);
    if (!device) return kSmbusNoDevice;
    const unsigned writes = std::min<unsigned>(r[6], kDataRegisters);
    switch (protocol) {
        case 1: {  // long read into the buffer RAM, after the bytes written (the offset first)
            const unsigned count = r[5] == 0 ? 256 : r[5];
            buffer_ram_.fill(0);
            return done(device->i2c_write(&r[7], writes) &&
                        device->i2c_read(count, buffer_ram_.data()));
        }
        case 2:
        case 3:
            return kSmbusOk;
        case 4:
            *device->pointer = r[7];
            return kSmbusOk;
        case 5: {
            return done(device->i2c_read(1, &r[7]));
        }
        case 6:
            return done(device->write(reg, r[7]));
        case 7:
            return done(device->read_run(reg, 1, &r[7]));
        case 8:
            return done(device->write_run(reg, &r[7], 2));
        case 9:
            return done(device->read_run(reg, 2, &r[7]));
        case 10:
            return done(device->write_run(reg, &r[7], writes));
        case 11:
            r[5] = kBlockLength;
            return done(device->read_run(reg, kBlockLength, &r[7]));
        case 14:
        case 15: {
            std::array<std::uint8_t, kDataRegisters> written{};
            std::copy_n(r.begin() + 7, writes, written.begin());
            const unsigned reads = std::min<unsigned>(r[5], kDataRegisters);
            return done(device->i2c_write(written.data(), writes) &&
                        device->i2c_read(reads, &r[7]));
        }
        default:
            return kSmbusNoDevice;
    }
}

}  // namespace sim::ec
