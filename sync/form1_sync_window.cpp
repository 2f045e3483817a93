// Form1: the hand-over to the sync window and the power-off command.

#include "app/form1.h"
#include "sync/sync_window.h"

namespace app {

void Form1::show_sync_window(const std::string& mode) {
    set_Visible(false);
    sync_state.sync_mode = mode;
    zsync::show_sync_window(sync_state, *this);
}

void Form1::power_off_computer() {
    zsync::power_off_computer();
}

}  // namespace app
