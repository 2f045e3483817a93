#include "platform/key_state.h"

#include <utility>

namespace platform {

namespace {
KeyStateReader& installed_reader() {
    static KeyStateReader reader;
    return reader;
}
}  // namespace

void set_key_state_reader(KeyStateReader reader) {
    installed_reader() = std::move(reader);
}

bool key_state(int virtual_key) {
    const KeyStateReader& reader = installed_reader();
    return reader ? reader(virtual_key) : false;
}

}  // namespace platform
