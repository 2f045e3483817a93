#include "sync/windows.h"

#include "sync/help_window.h"
#include "sync/select_help.h"
#include "sync/sync_window.h"

namespace zsync {

void discard_windows() {
    discard_chooser_windows();
    discard_sync_windows();
    discard_help_windows();
}

}  // namespace zsync
