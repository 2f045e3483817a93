#pragma once
// The simulated controller as a back end: when KELVRA_EC_SIM is set, its value (the controller
// generation and firmware to simulate) goes to the simulator's shared object, which is loaded
// only then. The product code holds no simulator; the simulator stays test equipment.

#include <memory>
#include <string>

#include "boardlib/driver/driver_contract.h"

namespace boardlib::driver {

inline constexpr const char* SIM_ENVIRONMENT_VARIABLE = "KELVRA_EC_SIM";

// Opens a simulated controller device; nullptr when the simulator cannot be loaded or refuses
// the configuration.
std::unique_ptr<DriverDevice> open_simulated_device(const std::string& configuration);

}  // namespace boardlib::driver
