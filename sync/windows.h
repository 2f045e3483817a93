#pragma once
// The secondary windows of the pictures and the sync, as one group.

namespace zsync {

// Unloads and frees the chooser, the sync window and the help window (the end of the main
// window); not from inside one of their handlers.
void discard_windows();

}  // namespace zsync
