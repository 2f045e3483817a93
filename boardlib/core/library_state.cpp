#include "boardlib/core/library_state.h"

namespace boardlib::core {

LibraryState& state() {
    // Never destroyed: the library's unload releases nothing, so exit handlers that still call
    // an export find the state in place.
    static auto* instance = new LibraryState();
    return *instance;
}

}  // namespace boardlib::core
