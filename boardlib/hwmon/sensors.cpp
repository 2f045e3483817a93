#include "boardlib/hwmon/sensors.h"

#include <algorithm>
#include <array>

#include "boardlib/core/library_state.h"
#include "boardlib/core/status.h"
#include "boardlib/ec/index_port.h"
#include "boardlib/ec/mailbox_family_requests.h"
#include "boardlib/ec/mailbox_requests.h"
#include "boardlib/ec/ram_spaces.h"

namespace boardlib::hwmon {

using core::device_present;

namespace {

constexpr std::uint16_t kFanNoSpeed = 15000;
constexpr int kFanTries = 3;
constexpr std::uint8_t kAnalogLowByte = 0x16;
constexpr std::uint8_t kAnalogHighByte = 0x1F;

bool by_mailbox() {
    return core::state().dynamic_table == 1;
}

constexpr std::uint32_t millivolts(std::uint32_t raw) {
    return raw * 3000 / 1023;
}

std::uint16_t big_endian(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::uint16_t>(high << 8 | low);
}

bool read_raw_by_index_port(std::uint8_t device_id, std::uint16_t& raw) {
    const auto pin = core::pin_of_device(device_id);
    if (!pin || !ec::ECLib_AssignIndex(*pin, ec::CMD_ANALOG_SELECT)) return false;
    std::uint8_t low = 0, high = 0;
    if (!ec::ECLib_Read_Byte(kAnalogLowByte, low)) return false;
    if (!ec::ECLib_Read_Byte(kAnalogHighByte, high)) return false;
    raw = big_endian(high, low);
    return true;
}

std::optional<std::uint32_t> fan_by_mailbox(unsigned fan) {
    // A fan the board does not have is no failure: it reads 0 without a request.
    if (!device_present(fan_device(fan))) return 0;
    std::array<std::uint8_t, 2> reply{};
    for (int attempt = 0; attempt < kFanTries; ++attempt) {
        if (!ec::ECLib_Get_Pin_State(fan_device(fan), reply.data(), reply.size())) {
            return std::nullopt;
        }
        const std::uint16_t speed = big_endian(reply[0], reply[1]);
        if (speed < kFanNoSpeed) return speed;
    }
    return 0;
}

std::optional<std::uint32_t> fan_by_index_port(unsigned fan) {
    // The fan's control byte (byte 2 of its block) selects the tachometer in bits 5-4: none,
    // or the ACPI-RAM pair 0x70/0x71, 0x72/0x73, 0x74/0x75.
    std::uint8_t control = 0;
    if (!ec::read_hw_ram(static_cast<std::uint8_t>(0xD2 + 0x10 * fan), control)) {
        return std::nullopt;
    }
    const unsigned select = (control >> 4) & 3;
    if (select == 0) return 0;
    const auto high_address = static_cast<std::uint8_t>(0x70 + 2 * (select - 1));
    std::uint8_t high = 0, low = 0;
    if (!ec::read_acpi_ram(high_address, high) ||
        !ec::read_acpi_ram(static_cast<std::uint8_t>(high_address + 1), low)) {
        return std::nullopt;
    }
    return big_endian(high, low);
}

// Byte 3 of a thermal zone's record, whose bits 7-5 name the zone's temperature source.
std::optional<std::uint8_t> zone_source_byte(unsigned zone) {
    std::uint8_t byte = 0;
    if (!by_mailbox()) {
        if (!ec::read_hw_ram(static_cast<std::uint8_t>(0xB3 + 6 * zone), byte)) return std::nullopt;
        return byte;
    }
    ec::CurveRecord record;
    // The record is two leading bytes and a run; byte 3 is the run's second, when it has one.
    if (!ec::ECLib_read_thermalzone(static_cast<std::uint8_t>(zone), record)) return std::nullopt;
    return record.bytes.size() >= 2 ? record.bytes[1] : 0;
}

constexpr std::uint8_t source_bits(TemperatureSource source) {
    switch (source) {
        case TemperatureSource::Cpu:
            return 0x40;
        case TemperatureSource::Chipset:
            return 0x60;
        case TemperatureSource::System:
            return 0x20;
    }
    return 0;
}

}  // namespace

std::optional<std::int32_t> read_temperature(TemperatureSource source) {
    constexpr std::array<std::uint8_t, 3> addresses{0x61, 0x64, 0x60};
    std::uint8_t byte = 0;
    if (!ec::read_acpi_ram(addresses[static_cast<std::size_t>(source)], byte)) return std::nullopt;
    return byte < 0x80 ? byte : 0;
}

bool TaviEC_VoltageGetCurrent(std::uint8_t device_id, std::uint32_t& value) {
    std::uint16_t raw = 0;
    if (by_mailbox()) {
        if (!device_present(device_id)) return false;
        std::array<std::uint8_t, 5> reply{};
        if (!ec::ECLib_Get_Pin_State(device_id, reply.data(), reply.size())) return false;
        raw = big_endian(reply[0], reply[1]);
    } else if (!read_raw_by_index_port(device_id, raw)) {
        return false;
    }
    value = millivolts(raw) * converter_factor(device_id);
    return true;
}

std::optional<std::uint32_t> read_voltage(const DeviceTriple& devices) {
    for (const auto device_id : devices) {
        if (!device_present(device_id)) continue;
        std::uint32_t value = 0;
        if (!TaviEC_VoltageGetCurrent(device_id, value)) return std::nullopt;
        return value;
    }
    return 0;
}

std::optional<std::uint32_t> TaviEC_FanSpeedGetCurrent(unsigned fan) {
    if (fan >= FAN_COUNT) return 0;
    return by_mailbox() ? fan_by_mailbox(fan) : fan_by_index_port(fan);
}

std::optional<std::uint32_t> TaviEC_GetCurrent() {
    if (!device_present(CURRENT_DEVICE)) return 0;
    std::array<std::uint8_t, 5> reply{};
    if (!ec::ECLib_Get_Pin_State(CURRENT_DEVICE, reply.data(), reply.size())) return std::nullopt;
    const std::uint32_t a = big_endian(reply[0], reply[1]);
    const std::uint32_t b = big_endian(reply[2], reply[3]);
    if (b == 0) return 0;
    // The voltage of A across a sense resistance of B x 10^e ohms (e signed, usually negative).
    const auto exponent = static_cast<std::uint8_t>(0 - reply[4]);
    std::uint32_t power = 1;
    for (unsigned i = 0; i < exponent; ++i) power *= 10;
    const double milliamperes = (a * 3.0 / 1023.0) * power / b * 1000.0;
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(milliamperes));
}

std::uint32_t TaviEC_Fan_Count() {
    std::uint32_t count = 0;
    for (std::uint8_t first = 0x20; first <= 0x24; first += 2) {
        if (device_present(first) || device_present(first + 1)) ++count;
    }
    return count;
}

std::uint32_t sensor_value(std::uint32_t id, std::uint32_t& value) {
    std::optional<std::uint32_t> reading;
    if (const auto temperature = temperature_id(id)) {
        if (const auto degrees = read_temperature(temperature->source)) {
            reading = static_cast<std::uint32_t>(*degrees);
        }
    } else if (const auto devices = voltage_devices(id)) {
        reading = read_voltage(*devices);
    } else if (const auto fan = fan_of(id)) {
        reading = TaviEC_FanSpeedGetCurrent(*fan);
    } else if (id == HWM_CURRENT_ID) {
        reading = TaviEC_GetCurrent();
    } else {
        return core::EAPI_STATUS_UNSUPPORTED;
    }
    if (!reading) return core::EAPI_STATUS_ERROR;
    value = *reading;
    return core::EAPI_STATUS_SUCCESS;
}

std::uint32_t sensor_present(std::uint32_t id, bool& present) {
    std::optional<bool> found;
    if (const auto temperature = temperature_id(id)) {
        const auto byte = zone_source_byte(temperature->zone);
        if (!byte) return core::EAPI_STATUS_ERROR;
        found = (*byte & 0xE0) == source_bits(temperature->source);
    } else if (const auto devices = voltage_devices(id)) {
        found = std::any_of(devices->begin(), devices->end(),
                            [](std::uint8_t device_id) { return device_present(device_id); });
    } else if (const auto fan = fan_of(id)) {
        found = device_present(fan_device(*fan));
    } else if (id == HWM_CURRENT_ID) {
        found = device_present(CURRENT_DEVICE);
    }
    if (!found) return core::EAPI_STATUS_UNSUPPORTED;
    present = *found;
    return core::EAPI_STATUS_SUCCESS;
}

}  // namespace boardlib::hwmon
