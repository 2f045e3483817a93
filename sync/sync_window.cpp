#include "sync/sync_window.h"

#include "forms/window_slot.h"

namespace zsync {

namespace {

forms::WindowSlot<SYNC_folder>& slot() {
    static forms::WindowSlot<SYNC_folder> windows;
    return windows;
}

}  // namespace

SYNC_folder* sync_window() {
    return slot().loaded();
}

SYNC_folder& show_sync_window(SyncState& state, forms::Form& main_window) {
    SYNC_folder* window = sync_window();
    if (window == nullptr) {
        window = &slot().create(state, main_window);
        // However it closes, the window goes; it is freed at the next opening.
        window->unloaded.connect(
            [](forms::Form& closed) { slot().destroy(static_cast<SYNC_folder&>(closed)); });
    }
    window->Show();
    return *window;
}

void discard_sync_windows() {
    slot().discard();
}

}  // namespace zsync
