#pragma once
// The help window's life: created when it is shown, destroyed when it closes; the next showing
// creates a new one (with a new cursor reference).

#include "sync/help_jpg.h"

namespace zsync {

// The loaded help window, or nullptr.
Help_jpg* help_window();

// The loaded help window, created and loaded (its load steps run) when there is none.
Help_jpg& load_help_window();

// Unloads the window and lets it go. A window closing from inside its own handler is freed
// only at the next creation, after that handler has returned.
void destroy_help_window(Help_jpg& window);

// Unloads and frees every help window at once (the end of a test, the end of the program);
// not from inside a help window's handler.
void discard_help_windows();

}  // namespace zsync
