// The controller's readings: converter inputs (device ids 0x50 to 0x73), the current sensor
// (0x74), tachometers (0x75 to 0x77, 0x7A to 0x82) and the thermal-zone records, as the mailbox
// and the index-port analogue commands give them.

#include "sim/ec/controller.h"

namespace sim::ec {

namespace {

constexpr std::uint8_t kCurrentSensor = 0x74;
constexpr std::uint8_t kData = 3;
constexpr std::uint8_t kLength = 47;

bool converter_input(std::uint8_t id) {
    return id >= 0x50 && id <= 0x73;
}

bool tachometer(std::uint8_t id) {
    return (id >= 0x75 && id <= 0x77) || (id >= 0x7A && id <= 0x82);
}

}  // namespace

const Item* Controller::item_of_device(std::uint8_t device_id) const {
    for (const auto& item : items_) {
        if (item.device_id == device_id) return &item;
    }
    return nullptr;
}

const Item* Controller::item_on_pin(std::uint8_t pin) const {
    for (const auto& item : items_) {
        if (item.pin == pin) return &item;
    }
    return nullptr;
}

std::uint16_t Controller::adc_raw(std::uint8_t device_id) const {
    const auto found = config_.adc.find(device_id);
    return found == config_.adc.end() ? 0 : found->second;
}

std::uint16_t Controller::next_tach(std::uint8_t device_id) {
    const auto found = config_.tach.find(device_id);
    if (found == config_.tach.end() || found->second.empty()) return 0;
    auto& next = tach_next_[device_id];
    const auto& readings = found->second;
    const std::uint16_t reading = readings[std::min(next, readings.size() - 1)];
    if (next < readings.size()) ++next;
    return reading;
}

bool Controller::answer_reading(std::uint8_t device_id) {
    if (item_of_device(device_id) == nullptr) return false;
    auto& r = mailbox_;
    if (device_id == kCurrentSensor) {
        std::copy(config_.current.begin(), config_.current.end(), r.begin() + kData);
    } else if (converter_input(device_id)) {
        const std::uint16_t raw = adc_raw(device_id);
        const std::array<std::uint8_t, 5> bytes{static_cast<std::uint8_t>(raw >> 8),
                                                static_cast<std::uint8_t>(raw & 0xFF), 0, 0, 0};
        std::copy(bytes.begin(), bytes.end(), r.begin() + kData);
    } else if (tachometer(device_id)) {
        const std::uint16_t speed = next_tach(device_id);
        r[kData] = static_cast<std::uint8_t>(speed >> 8);
        r[kData + 1] = static_cast<std::uint8_t>(speed & 0xFF);
    } else {
        return false;
    }
    r[kLength] = 0;
    return true;
}

void Controller::answer_thermal_zone(std::uint8_t zone) {
    // The same six bytes that HW RAM holds for the zone at 0xB0 + 6 x zone.
    auto& r = mailbox_;
    const std::size_t base = 0xB0 + 6u * zone;
    for (std::size_t i = 0; i < 6; ++i) r[kData + i] = hw_[base + i];
    r[kLength] = 4;
}

}  // namespace sim::ec
