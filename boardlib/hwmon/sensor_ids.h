#pragma once
// The hardware monitor's sensor ids and the controller devices behind them.

#include <array>
#include <cstdint>
#include <optional>

namespace boardlib::hwmon {

// Temperatures: 0x20000 + 0x10 x zone (0 to 3) + source (0 CPU, 1 chipset, 2 system).
enum class TemperatureSource : std::uint8_t { Cpu = 0, Chipset = 1, System = 2 };
struct TemperatureId {
    unsigned zone;
    TemperatureSource source;
};
std::optional<TemperatureId> temperature_id(std::uint32_t id);

// Voltages: 0x21004 to 0x21030 in steps of 4, each a converter channel offered under three
// device ids (factors 1, 2 and 10).
using DeviceTriple = std::array<std::uint8_t, 3>;
std::optional<DeviceTriple> voltage_devices(std::uint32_t id);

// Fans: 0x22000 CPU, 0x22001 system, 0x22002 third (fan 0, 1, 2).
inline constexpr unsigned FAN_COUNT = 3;
std::optional<unsigned> fan_of(std::uint32_t id);

inline constexpr std::uint32_t HWM_CURRENT_ID = 0x23000;
inline constexpr std::uint8_t CURRENT_DEVICE = 0x74;

// The mailbox device of fan n (0x80 + n).
constexpr std::uint8_t fan_device(unsigned fan) {
    return static_cast<std::uint8_t>(0x80 + fan);
}

// Factor of a converter device: 1, 2 or 10 as (id - 0x50) mod 3 is 0, 1 or 2; 0 outside 0x50
// to 0x73.
std::uint32_t converter_factor(std::uint8_t device_id);

}  // namespace boardlib::hwmon
