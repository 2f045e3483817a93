#pragma once
// The mailbox requests of the watchdog, PWM, smart-fan, thermal-zone and thermal-protection
// families. Each returns true on success and copies its results out only then. Sixteen-bit
// values travel high byte first.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace boardlib::ec {

inline constexpr std::uint8_t MBOX_CMD_WATCHDOG = 0x28;
inline constexpr std::uint8_t MBOX_CMD_PWM_FREQUENCY_WRITE = 0x32;
inline constexpr std::uint8_t MBOX_CMD_PWM_POLARITY_WRITE = 0x33;
inline constexpr std::uint8_t MBOX_CMD_PWM_FREQUENCY_READ = 0x36;
inline constexpr std::uint8_t MBOX_CMD_PWM_POLARITY_READ = 0x37;
inline constexpr std::uint8_t MBOX_CMD_SMARTFAN_READ = 0x40;
inline constexpr std::uint8_t MBOX_CMD_SMARTFAN_WRITE = 0x41;
inline constexpr std::uint8_t MBOX_CMD_THERMALZONE_READ = 0x42;
inline constexpr std::uint8_t MBOX_CMD_THERMALZONE_WRITE = 0x43;
inline constexpr std::uint8_t MBOX_CMD_THERMALPRO_READ = 0x44;
inline constexpr std::uint8_t MBOX_CMD_THERMALPRO_WRITE = 0x45;

// The watchdog requests go out only for this selector (the one the library passes); any other
// succeeds at once without traffic.
inline constexpr std::uint8_t WDT_SELECTOR_CONTROLLER = 2;
inline constexpr std::size_t WDT_CONFIG_VALUES = 6;
using WatchdogValues = std::array<std::uint16_t, WDT_CONFIG_VALUES>;

bool ECLib_mbox_wdt_start(std::uint8_t selector);
bool ECLib_mbox_wdt_stop(std::uint8_t selector);
bool ECLib_mbox_wdt_trigger(std::uint8_t selector);
// The leading state byte and the six timing values.
bool ECLib_mbox_wdt_get_config(std::uint8_t& state, WatchdogValues& values);
// Sends the six values; `state` receives the byte the controller answers with.
bool ECLib_mbox_wdt_set_config(const WatchdogValues& values, std::uint8_t& state);

bool ECLib_set_pwm_frequency(std::uint8_t index, std::uint16_t frequency);
bool ECLib_set_pwm_polarity(std::uint8_t index, std::uint8_t polarity);
bool ECLib_get_pwm_frequency(std::uint8_t index, std::uint16_t& frequency);
bool ECLib_get_pwm_polarity(std::uint8_t index, std::uint8_t& polarity);

// A smart-fan or thermal-zone record: two leading bytes, then a run of bytes whose number the
// controller's length register gives (at most 42: the data registers left after the two).
struct CurveRecord {
    std::array<std::uint8_t, 2> head{};
    std::vector<std::uint8_t> bytes;
};
inline constexpr std::size_t CURVE_MAX_BYTES = 42;

bool ECLib_read_smartfan(std::uint8_t unit, CurveRecord& record);
// `count` receives the length the controller reports back. More than 42 bytes fail unsent.
bool ECLib_write_smartfan(std::uint8_t unit, const CurveRecord& record, unsigned& count);
bool ECLib_read_thermalzone(std::uint8_t zone, CurveRecord& record);
bool ECLib_write_thermalzone(std::uint8_t zone, const CurveRecord& record, unsigned& count);

// Thermal-protection bytes: asks for `count` bytes (at most 44; 0 lets the controller's length
// register say) and receives as many as that register then reports.
bool ECLib_read_thermalpro(std::uint8_t zone, unsigned count, std::vector<std::uint8_t>& bytes);
// Sends up to 44 bytes; `count` receives the length the controller reports back.
bool ECLib_write_thermalpro(std::uint8_t zone, std::span<const std::uint8_t> bytes,
                            unsigned& count);

}  // namespace boardlib::ec
