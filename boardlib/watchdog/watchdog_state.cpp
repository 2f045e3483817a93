#include "boardlib/watchdog/watchdog_state.h"

namespace boardlib::watchdog {

WatchdogState& watchdog_state() {
    // Never destroyed: the event thread may read the callback while the process exits.
    static auto* instance = new WatchdogState();
    return *instance;
}

}  // namespace boardlib::watchdog
