#pragma once
// Shutting the computer down: the installation names the command in zemtest.conf
// ("poweroff = systemctl poweroff"); a set without one cannot be shut down from the program.

#include <string>

namespace platform {

enum class PowerOffResult { Started, NoCommand, CommandFailed };

// Starts the power-off command of the program's zemtest.conf through the runtime.
PowerOffResult power_off_computer();

// What the operator is told when the computer is not shut down ("" for Started).
std::string power_off_message(PowerOffResult result);

}  // namespace platform
