#pragma once
// Runs a scenario: the program's main window on the virtual clock against the in-process
// simulated test set, driven by the script's steps; every event is written to `out`, one line
// each (format in README.md).

#include <ostream>
#include <string>
#include <vector>

#include "sim/scenario/script.h"

namespace scenario {

// Returns an error text (a step that cannot be carried out), empty when the script ran through.
std::string play(const std::vector<Step>& steps, std::ostream& out);

}  // namespace scenario
