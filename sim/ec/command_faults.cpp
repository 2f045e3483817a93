/*
 * Decides for each command byte whether its current use is faulted, by numbering uses in hit and
 * looking the number up among those marked earlier.
 */
#include "sim/ec/command_faults.h"

namespace sim::ec {

CommandFaults::CommandFaults(const std::set<std::uint8_t>& always,
                             const std::map<std::uint8_t, unsigned>& on_use)
    : always_(always) {
    for (const auto& [command, nth] : on_use) set_on_use(command, nth);
}

void CommandFaults::set(std::uint8_t command, bool faulted) {
    if (faulted) {
        always_.insert(command);
    } else {
        always_.erase(command);
        // Pending single uses go too, but uses_ keeps counting.
        faulted_uses_.erase(command);
    }
}

void CommandFaults::set_on_use(std::uint8_t command, unsigned nth) {
    if (nth == 0) return;
    // After 3 uses, nth 1 marks use 4; several marks can coexist.
    faulted_uses_[command].insert(uses_[command] + nth);
}

bool CommandFaults::hit(std::uint8_t command) {
    const unsigned use = ++uses_[command];
    const auto once = faulted_uses_.find(command);
    const bool faulted_once = once != faulted_uses_.end() && once->second.erase(use) != 0;
    return faulted_once || always_.count(command) != 0;
}

}  // namespace sim::ec
