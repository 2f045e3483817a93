#include "sync/help_window.h"

#include "forms/window_slot.h"

namespace zsync {

namespace {

forms::WindowSlot<Help_jpg>& slot() {
    static forms::WindowSlot<Help_jpg> windows;
    return windows;
}

}  // namespace

Help_jpg* help_window() {
    return slot().loaded();
}

Help_jpg& load_help_window() {
    if (Help_jpg* loaded = help_window()) return *loaded;
    // A window unloaded some other way counts as gone as well.
    Help_jpg& window = slot().create();
    window.LoadForm();
    return window;
}

void destroy_help_window(Help_jpg& window) {
    slot().destroy(window);
}

void discard_help_windows() {
    slot().discard();
}

}  // namespace zsync
