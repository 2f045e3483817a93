#pragma once
// The one simulated controller of a process. The library's back end opens a device on it; a
// test or demo reaches the same controller here to look at its pins and trace or to inject
// faults. The controller outlives the devices opened on it, as a real one does, and is replaced
// only when a device is opened with a different configuration text.

#include <memory>
#include <string>

#include "sim/ec/controller.h"

namespace sim::ec {

// A fresh controller for this configuration text, made the active one. Throws
// std::invalid_argument when the text is not valid.
Controller& install(const std::string& configuration);

// The active controller, or nullptr.
std::shared_ptr<Controller> active_controller();

// Forgets the active controller (devices still open keep theirs).
void discard();

// The controller that a device opened with this text uses: the active one when it was made
// from the same text, else a new active one; nullptr when the text is not valid.
std::shared_ptr<Controller> controller_for(const std::string& configuration);

}  // namespace sim::ec
