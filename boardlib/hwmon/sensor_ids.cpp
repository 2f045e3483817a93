#include "boardlib/hwmon/sensor_ids.h"

namespace boardlib::hwmon {

namespace {

constexpr std::uint32_t kTemperatureBase = 0x20000;
constexpr std::uint32_t kVoltageFirst = 0x21004;
constexpr std::uint32_t kFanBase = 0x22000;

// In the order of the voltage ids.
constexpr std::array<DeviceTriple, 12> kVoltageDevices{{
    {0x65, 0x66, 0x67},  // Vcore
    {0x71, 0x72, 0x73},  // 2.5 V
    {0x5C, 0x5D, 0x5E},  // 3.3 V
    {0x50, 0x51, 0x52},  // Vbat (CMOS battery)
    {0x56, 0x57, 0x58},  // 5 V
    {0x59, 0x5A, 0x5B},  // 5 V standby
    {0x62, 0x63, 0x64},  // 12 V
    {0x6B, 0x6C, 0x6D},  // DC in
    {0x6E, 0x6F, 0x70},  // DC standby
    {0x53, 0x54, 0x55},  // battery
    {0x5F, 0x60, 0x61},  // 3.3 V S5
    {0x68, 0x69, 0x6A},  // Vcore B
}};

}  // namespace

std::optional<TemperatureId> temperature_id(std::uint32_t id) {
    if (id < kTemperatureBase) return std::nullopt;
    const std::uint32_t offset = id - kTemperatureBase;
    const std::uint32_t zone = offset / 0x10;
    const std::uint32_t source = offset % 0x10;
    if (zone > 3 || source > 2) return std::nullopt;
    return TemperatureId{zone, static_cast<TemperatureSource>(source)};
}

std::optional<DeviceTriple> voltage_devices(std::uint32_t id) {
    if (id < kVoltageFirst || (id - kVoltageFirst) % 4 != 0) return std::nullopt;
    const std::uint32_t index = (id - kVoltageFirst) / 4;
    if (index >= kVoltageDevices.size()) return std::nullopt;
    return kVoltageDevices[index];
}

std::optional<unsigned> fan_of(std::uint32_t id) {
    if (id < kFanBase || id >= kFanBase + FAN_COUNT) return std::nullopt;
    return id - kFanBase;
}

std::uint32_t converter_factor(std::uint8_t device_id) {
    if (device_id < 0x50 || device_id > 0x73) return 0;
    constexpr std::array<std::uint32_t, 3> factors{1, 2, 10};
    return factors[(device_id - 0x50) % 3];
}

}  // namespace boardlib::hwmon
