#pragma once
// The sync window's life: created and loaded when the main window opens it, destroyed when
// it closes; the next opening creates a new one (its opening steps run afresh).

#include "forms/form.h"
#include "sync/sync_folder.h"
#include "sync/sync_state.h"

namespace zsync {

// The loaded sync window, or nullptr.
SYNC_folder* sync_window();

// Shows the sync window modeless, creating and loading it when none is loaded.
SYNC_folder& show_sync_window(SyncState& state, forms::Form& main_window);

// Unloads and frees the sync window (the end of the program or of a test).
void discard_sync_windows();

}  // namespace zsync
