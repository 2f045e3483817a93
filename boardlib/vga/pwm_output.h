#pragma once
// The controller's PWM outputs as the backlight uses them: the duty of one output, the PWM
// clock's frequency and polarity, and the backlight byte of the two backlight devices (bits 6-0
// level, bit 7 on). Device = the controller's device id.

#include <cstdint>

namespace boardlib::vga {

inline constexpr std::uint8_t BACKLIGHT_DEVICE_0 = 0x26;
inline constexpr std::uint8_t BACKLIGHT_DEVICE_1 = 0x88;
inline constexpr std::uint8_t COMMIT_PWM_SETTINGS = 64;

// Each reads or writes one setting as the controller holds it now; a write is not committed
// (commit_pwm_settings) and is done only once a read gives it back.
bool EC_PWM_GetData(std::uint8_t device, std::uint8_t& duty);
bool EC_PWM_SetData(std::uint8_t device, std::uint8_t duty);
bool EC_PWM_GetFrequency(std::uint8_t device, std::uint16_t& frequency);
bool write_frequency(std::uint8_t device, std::uint16_t frequency);
bool EC_PWM_GetPolarity(std::uint8_t device, std::uint8_t& polarity);
bool write_polarity(std::uint8_t device, std::uint8_t polarity);
// The whole backlight byte of device 0x26 or 0x88 (false for any other device).
bool EC_PWM_GetBacklightLevel(std::uint8_t device, std::uint8_t& byte);
bool write_backlight_byte(std::uint8_t device, std::uint8_t byte);

// Stores the PWM settings (frequency, polarity, backlight level) over a restart: code 64.
bool commit_pwm_settings();

}  // namespace boardlib::vga
