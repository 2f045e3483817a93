#include "sync/help_state.h"

namespace zsync {

HelpState& help_state() {
    static HelpState state;
    return state;
}

}  // namespace zsync
