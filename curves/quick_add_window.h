#pragma once
// The quick-add window's life: created when it is opened, destroyed when it closes.

namespace curves {

class VA_userdata;
struct QuickAddLinks;

// The loaded window, or nullptr.
VA_userdata* quick_add_window();

// A new window, loaded (its load steps run); one still open is closed first.
VA_userdata& open_quick_add_window(const QuickAddLinks& main);

// Unloads the window and lets it go; freed at the next opening when it closes from inside its
// own handler.
void destroy_quick_add_window(VA_userdata& window);

// Unloads and frees the window at once (the end of the main window); not from its handlers.
void discard_quick_add_window();

}  // namespace curves
