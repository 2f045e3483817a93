#pragma once
// The backlight ids of the exports: 0 and 1 the controller's backlights (devices 0x26 and
// 0x88), 15 the graphics device where an export takes it; 2 is a known id without a backlight.

#include <cstdint>

namespace boardlib::vga {

inline constexpr std::uint32_t GRAPHICS_BACKLIGHT_ID = 15;

struct BacklightTarget {
    bool graphics = false;
    std::uint8_t device = 0;  // the controller's device id when not the graphics device
};

// The target of an id, or the status that refuses it: 0xFFFFFCFF for id 2, 0xFFFFFEFF for any
// other id (15 too when not allowed).
std::uint32_t backlight_target(std::uint32_t id, bool graphics_allowed, BacklightTarget& target);

// 0xFFFFFCFF for a controller backlight the board does not have (the graphics device is looked
// for when it is used).
std::uint32_t target_presence(const BacklightTarget& target);

}  // namespace boardlib::vga
