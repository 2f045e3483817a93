#pragma once
// The backlight of the graphics device (8086:0046) through its memory-mapped registers: the
// control register at BAR0 + 0xC8254 holds the full-scale duty M in bits 31-16, the duty
// register at BAR0 + 0x48254 the duty in bits 15-0. Every register access is checked: a read
// that fails is an error, never a duty of 0.

#include <cstdint>

namespace boardlib::vga {

// On writes M into the duty register, off writes 0.
bool set_graphics_backlight(bool on);
// On when the duty equals M.
bool graphics_backlight_on(bool& on);
// Duty := trunc(percent x 0.01 x M).
bool set_graphics_brightness(std::uint32_t percent);
// The duty as a percentage of M, rounded to the nearest; false when M is 0.
bool graphics_brightness(std::uint32_t& percent);

}  // namespace boardlib::vga
