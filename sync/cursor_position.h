#pragma once
// Where the mouse cursor is on the screen, in pixels. The front end installs the reader (its
// screen knows the cursor); without one the position cannot be read.

#include <cstdint>
#include <functional>
#include <optional>

namespace zsync {

struct ScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

using CursorReader = std::function<std::optional<ScreenPoint>()>;

// Installs the reader (an empty one removes it).
void set_cursor_reader(CursorReader reader);

// The cursor's screen position now; nullopt when no reader is installed or it cannot tell.
std::optional<ScreenPoint> cursor_position();

}  // namespace zsync
