// The controller's PWM outputs (fans and backlights), its smart-fan blocks, thermal-zone records
// and thermal-protection zones, as the mailbox serves them. Every one of these lives where the
// index-port generation keeps it, so both transports show the same controller:
// - the PWM clock's frequency in ACPI-RAM 0x9A (high) and 0x9B (low), its polarity in 0x99
//   bit 1, shared by every output; each output's duty by its hardware pin;
// - fan block n (16 bytes) at HW-RAM 0xD0 + 0x10 n, served as two leading bytes and a run of 14;
// - thermal-zone record z (6 bytes) at HW-RAM 0xB0 + 6 z, two bytes and a run of 4;
// - thermal-protection zone z (4 bytes) at HW-RAM 0x8D + 4 z.

#include <algorithm>

#include "sim/ec/controller.h"

namespace sim::ec {

namespace {

constexpr std::uint8_t kOk = 1;
constexpr std::uint8_t kRefused = 0xFE;
constexpr std::uint8_t kData = 3;
constexpr std::uint8_t kLength = 47;
constexpr unsigned kFanUnits = 3;
constexpr unsigned kZones = 4;

bool pwm_device_id(std::uint8_t id) {
    return (id >= 0x20 && id <= 0x27) || id == 0x88;
}

}  // namespace

const Item* Controller::pwm_device(std::uint8_t device_id) const {
    return pwm_device_id(device_id) ? item_of_device(device_id) : nullptr;
}

bool Controller::pwm_channel(std::uint8_t pin) const {
    // Outputs 0 to 3 always exist; a fan's or backlight's hardware pin is an output as well.
    if (pin < 4) return true;
    const Item* item = item_on_pin(pin);
    return item != nullptr && pwm_device_id(item->device_id);
}

std::uint8_t Controller::pwm_duty(std::uint8_t pin) const {
    std::lock_guard<std::mutex> lock(guard_);
    const auto found = pwm_duty_.find(pin);
    return found == pwm_duty_.end() ? 0 : found->second;
}

void Controller::run_fan_command(std::uint8_t command, std::uint8_t parameter) {
    auto& r = mailbox_;
    r[1] = kRefused;
    // The run's bytes follow the bytes written first: one more register per leading byte.
    auto serve = [&](std::size_t base, std::size_t size, std::size_t head) {
        for (std::size_t i = 0; i < size; ++i) r[kData + i] = hw_[base + i];
        r[kLength] = static_cast<std::uint8_t>(size - head);
        r[1] = kOk;
    };
    auto take = [&](std::size_t base, std::size_t size, std::size_t head) {
        if (r[kLength] != size - head) return;
        for (std::size_t i = 0; i < size; ++i) hw_[base + i] = r[kData + i];
        r[1] = kOk;
    };
    switch (command) {
        case 0x32:  // frequency, high byte first
            if (pwm_device(parameter) == nullptr) return;
            acpi_[0x9A] = r[kData];
            acpi_[0x9B] = r[kData + 1];
            r[1] = kOk;
            return;
        case 0x33:
            if (pwm_device(parameter) == nullptr) return;
            acpi_[0x99] = static_cast<std::uint8_t>((acpi_[0x99] & ~0x02) | (r[kData] & 1) << 1);
            r[1] = kOk;
            return;
        case 0x36:
            if (pwm_device(parameter) == nullptr) return;
            r[kData] = acpi_[0x9A];
            r[kData + 1] = acpi_[0x9B];
            r[kLength] = 2;
            r[1] = kOk;
            return;
        case 0x37:
            if (pwm_device(parameter) == nullptr) return;
            r[kData] = (acpi_[0x99] >> 1) & 1;
            r[kLength] = 1;
            r[1] = kOk;
            return;
        case 0x40:
            if (parameter < kFanUnits) serve(0xD0 + 0x10u * parameter, 16, 2);
            return;
        case 0x41:
            if (parameter < kFanUnits) take(0xD0 + 0x10u * parameter, 16, 2);
            return;
        case 0x43:
            if (parameter < kZones) take(0xB0 + 6u * parameter, 6, 2);
            return;
        case 0x44:
            if (parameter < kZones) serve(0x8D + 4u * parameter, 4, 0);
            return;
        case 0x45:
            if (parameter < kZones) take(0x8D + 4u * parameter, 4, 0);
            return;
        default:
            return;
    }
}

}  // namespace sim::ec
