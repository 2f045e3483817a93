#include "sync/cursor_position.h"

#include <utility>

namespace zsync {

namespace {
CursorReader& installed_reader() {
    static CursorReader reader;
    return reader;
}
}  // namespace

void set_cursor_reader(CursorReader reader) {
    installed_reader() = std::move(reader);
}

std::optional<ScreenPoint> cursor_position() {
    const CursorReader& reader = installed_reader();
    if (!reader) return std::nullopt;
    return reader();
}

}  // namespace zsync
