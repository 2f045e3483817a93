#include "boardlib/driver/driver_open.h"

#include <cstdlib>

#include "boardlib/core/library_state.h"
#include "boardlib/driver/device_node.h"
#include "boardlib/driver/sim_backend.h"

namespace boardlib::driver {

bool ECLib_LoadTaviECDrv() {
    auto& s = core::state();
    const char* simulation = std::getenv(SIM_ENVIRONMENT_VARIABLE);
    if (simulation != nullptr) {
        s.ex_g_hTaviEC = open_simulated_device(simulation);
    } else {
        s.ex_g_hTaviEC = open_device_node();
    }
    return s.ex_g_hTaviEC != nullptr;
}

bool ECLib_InitDrvLayer() {
    return ECLib_LoadTaviECDrv();
}

void close_device() {
    core::state().ex_g_hTaviEC.reset();
}

}  // namespace boardlib::driver
