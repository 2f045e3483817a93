#pragma once
// The controller's PWM outputs as the backlight uses them: the duty of one output, the PWM
// clock's frequency and polarity (committed, code 64), and the backlight byte of the two
// backlight devices (bits 6-0 level, bit 7 on). Device = the controller's device id.

#include <cstdint>

namespace boardlib::vga {

inline constexpr std::uint8_t BACKLIGHT_DEVICE_0 = 0x26;
inline constexpr std::uint8_t BACKLIGHT_DEVICE_1 = 0x88;
inline constexpr std::uint8_t COMMIT_PWM_SETTINGS = 64;

bool EC_PWM_GetData(std::uint8_t device, std::uint8_t& duty);
bool EC_PWM_SetData(std::uint8_t device, std::uint8_t duty);
bool EC_PWM_GetFrequency(std::uint8_t device, std::uint16_t& frequency);
bool EC_PWM_SetFrequency(std::uint8_t device, std::uint16_t frequency);
bool EC_PWM_GetPolarity(std::uint8_t device, std::uint8_t& polarity);
bool EC_PWM_SetPolarity(std::uint8_t device, std::uint8_t polarity);
// The whole backlight byte of device 0x26 or 0x88 (false for any other device). The set
// commits.
bool EC_PWM_GetBacklightLevel(std::uint8_t device, std::uint8_t& byte);
bool EC_PWM_SetBacklightLevel(std::uint8_t device, std::uint8_t byte);
// The backlight byte without a commit (the on/off bit is not kept over a restart).
bool write_backlight_byte(std::uint8_t device, std::uint8_t byte);

}  // namespace boardlib::vga
