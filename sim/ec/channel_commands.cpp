// The controller's SMBus/I2C channels as the index-port controller drives them: the channel
// select and the I2C enable and disable (index commands 0x8A, 0x8C, 0x8D, answered with the
// channel's pin when the channel echoes them), the register block in HW-RAM 0x00 to 0x2B with
// the I2C write buffer in extend RAM, and the channel clocks (mailbox commands 0x34, 0x35).

#include <algorithm>

#include "sim/ec/controller.h"

namespace sim::ec {

namespace {

constexpr std::uint8_t kProtocol = 0x00;
constexpr std::uint8_t kStatus = 0x01;
constexpr std::uint8_t kAddress = 0x02;
constexpr std::uint8_t kCommand = 0x03;
constexpr std::uint8_t kData = 0x04;
constexpr std::uint8_t kCount = 0x24;
constexpr std::uint8_t kChannelSelect = 0x2B;
constexpr std::uint8_t kExtendWriteLength = 0x20;
constexpr unsigned kBlockBytes = 32;

constexpr std::uint8_t kDone = 0x80;
constexpr std::uint8_t kNoDevice = 0x10;
constexpr std::uint8_t kDeviceError = 0x11;
constexpr std::uint8_t kNoChannel = 0x12;
constexpr std::uint8_t kUnknownProtocol = 0x13;

constexpr std::uint8_t kMailboxOk = 1;
constexpr std::uint8_t kMailboxRefused = 0xFE;
constexpr std::uint8_t kDefaultClockCode = 2;  // 100 kHz

bool is_channel(std::uint8_t device_id) {
    return device_id >= 0x28 && device_id <= 0x2F;
}

bool echoes(const std::optional<std::set<std::uint8_t>>& echoing, std::uint8_t channel) {
    return !echoing || echoing->count(channel) != 0;
}

std::uint8_t done(bool ok) {
    return ok ? kDone : kDeviceError;
}

}  // namespace

std::uint8_t Controller::run_channel_command(std::uint8_t command, std::uint8_t pin) {
    const Item* item = item_on_pin(pin);
    const bool channel = item != nullptr && is_channel(item->device_id);
    const bool select = command == 0x8A;
    if (!channel || !echoes(select ? config_.echo : config_.enable_echo, item->device_id)) {
        if (select) selected_channel_.reset();
        return 0xFF;
    }
    if (select) {
        selected_channel_ = item->device_id;
    } else if (command == 0x8C) {
        enabled_channels_.insert(item->device_id);
    } else {
        enabled_channels_.erase(item->device_id);
    }
    return pin;
}

std::uint8_t Controller::read_hw(std::uint8_t address) {
    if (address == kProtocol && block_busy_) {
        ++protocol_reads_;
        if (config_.smbus_done != 0 && protocol_reads_ >= config_.smbus_done) {
            block_busy_ = false;
            hw_[kProtocol] = 0;
            hw_[kStatus] = block_status_;
        }
    }
    return hw_[address];
}

void Controller::write_hw(std::uint8_t address, std::uint8_t value) {
    hw_[address] = value;
    if (address != kProtocol) return;
    block_busy_ = value != 0;
    if (!block_busy_) return;
    protocol_reads_ = 0;
    hw_[kStatus] = 0;
    block_status_ = run_register_block(value);
}

std::uint8_t Controller::run_register_block(std::uint8_t protocol) {
    if (!selected_channel_) return kNoChannel;
    const bool i2c = protocol == 14 || protocol == 15;
    if (i2c ? enabled_channels_.count(*selected_channel_) == 0 : hw_[kChannelSelect] != 1) {
        return kNoChannel;
    }
    const auto device = slave_on(*selected_channel_, hw_[kAddress]);
    if (!device) return kNoDevice;
    const std::uint8_t command = hw_[kCommand];
    std::uint8_t* data = &hw_[kData];
    switch (protocol) {
        case 2:
        case 3:
            return kDone;
        case 4:
            *device->pointer = *data;
            return kDone;
        case 5:
            return done(device->i2c_read(1, &hw_[kCommand]));
        case 6:
            return done(device->write(command, *data));
        case 7:
            return done(device->read_run(command, 1, data));
        case 8:
            return done(device->write_run(command, data, 2));
        case 9:
            return done(device->read_run(command, 2, data));
        case 10:
            return done(
                device->write_run(command, data, std::min<unsigned>(hw_[kCount], kBlockBytes)));
        case 11: {
            const unsigned count = std::min<unsigned>(hw_[kCount], kBlockBytes);
            hw_[kCount] = static_cast<std::uint8_t>(count);
            return done(device->read_run(command, count, data));
        }
        case 14:
        case 15: {
            const unsigned writes = std::min<unsigned>(extend_[kExtendWriteLength], kBlockBytes);
            const unsigned reads = std::min<unsigned>(hw_[kCount], kBlockBytes);
            return done(device->i2c_write(extend_.data(), writes) && device->i2c_read(reads, data));
        }
        default:
            return kUnknownProtocol;
    }
}

std::pair<std::uint8_t, std::uint8_t> Controller::clock_of(std::uint8_t channel) const {
    const auto found = config_.clock.find(channel);
    return found == config_.clock.end()
               ? std::pair<std::uint8_t, std::uint8_t>{kDefaultClockCode, 0}
               : found->second;
}

bool Controller::run_clock_command(std::uint8_t command) {
    auto& r = mailbox_;
    if (command != 0x34 && command != 0x35) return false;
    const std::uint8_t channel = r[2];
    if (command == 0x34) {
        const auto setting = clock_of(channel);
        r[3] = setting.first;
        if (setting.first == 0) r[4] = setting.second;
        r[1] = kMailboxOk;
        return true;
    }
    if (r[3] > 3) {
        r[1] = kMailboxRefused;
        return true;
    }
    config_.clock[channel] = {r[3], r[3] == 0 ? r[4] : std::uint8_t{0}};
    r[1] = kMailboxOk;
    return true;
}

// ---------------------------------------------------------------- inspection

std::optional<std::vector<std::uint8_t>> Controller::smbus_device_bytes(std::uint8_t channel,
                                                                        std::uint8_t slave,
                                                                        std::uint16_t address,
                                                                        unsigned count) const {
    std::lock_guard<std::mutex> lock(guard_);
    const auto found = smbus_.find({channel, slave});
    if (found == smbus_.end()) return std::nullopt;
    return found->second.bytes(address, count);
}

std::optional<std::uint8_t> Controller::selected_channel() const {
    std::lock_guard<std::mutex> lock(guard_);
    return selected_channel_;
}

std::set<std::uint8_t> Controller::enabled_channels() const {
    std::lock_guard<std::mutex> lock(guard_);
    return enabled_channels_;
}

std::pair<std::uint8_t, std::uint8_t> Controller::smbus_clock(std::uint8_t channel) const {
    std::lock_guard<std::mutex> lock(guard_);
    return clock_of(channel);
}

void Controller::set_smbus_done(unsigned read) {
    std::lock_guard<std::mutex> lock(guard_);
    config_.smbus_done = read;
}

}  // namespace sim::ec
