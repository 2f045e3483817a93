#pragma once
// The system's state of a key (toggled on or held down), by virtual-key code. The front end
// installs the reader; without one every key reads as off.

#include <functional>

namespace platform {

using KeyStateReader = std::function<bool(int virtual_key)>;

// Installs the reader (an empty one removes it).
void set_key_state_reader(KeyStateReader reader);

// True when the key is toggled on or held down.
bool key_state(int virtual_key);

}  // namespace platform
