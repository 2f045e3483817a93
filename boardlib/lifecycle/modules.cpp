#include "boardlib/lifecycle/modules.h"

#include <array>

#include "boardlib/boardinfo/board_info.h"
#include "boardlib/core/library_state.h"
#include "boardlib/driver/driver_access.h"
#include "boardlib/ec/ram_spaces.h"

namespace boardlib::lifecycle {

using core::NamedMutex;
using core::state;

namespace {

bool create_mutex(NamedMutex*& handle, const char* name) {
    handle = NamedMutex::open(name);
    return handle != nullptr;
}

bool nothing_to_set_up() {
    return true;
}

}  // namespace

bool TaviEC_Core_Initialize() {
    if (!create_mutex(state().ec_mutex_core, core::EC_MUTEX_CORE)) {
        TaviEC_Core_UnInitialize();
        return false;
    }
    boardinfo::ECBoardGetInfoA();  // a board without readable information still opens
    return true;
}

bool TaviEC_Interface_Initialize() {
    if (!create_mutex(state().ec_mutex_interface, core::EC_MUTEX_INTERFACE)) {
        TaviEC_Interface_UnInitialize();
        return false;
    }
    return true;
}

bool TaviEC_SB_SMBus_Initialize() {
    if (!create_mutex(state().ec_mutex_sb_smbus, core::EC_MUTEX_SB_SMBUS)) {
        TaviEC_SB_SMBus_UnInitialize();
        return false;
    }
    return true;
}

bool TaviEC_WatchDog_Initialize() {
    if (!create_mutex(state().ec_mutex_watchdog, core::EC_MUTEX_WATCHDOG)) {
        TaviEC_WatchDog_UnInitialize();
        return false;
    }
    std::uint32_t irq = 0;
    driver::ECLib_QueryVyrECIRQNumber(irq);
    ec::ECLib_HWRAMWrite(ec::HW_IRQ_NUMBER, static_cast<std::uint8_t>(irq & 0xFF));
    return true;
}

void TaviEC_Core_UnInitialize() {
    state().ec_mutex_core = nullptr;
}
void TaviEC_Interface_UnInitialize() {
    state().ec_mutex_interface = nullptr;
}
void TaviEC_SB_SMBus_UnInitialize() {
    state().ec_mutex_sb_smbus = nullptr;
}
void TaviEC_WatchDog_UnInitialize() {
    state().ec_mutex_watchdog = nullptr;
}

bool initialise_modules() {
    using Initialiser = bool (*)();
    static constexpr std::array<Initialiser, 13> initialisers{
        TaviEC_Core_Initialize,  // board-information cache
        TaviEC_Interface_Initialize,
        nothing_to_set_up,  // GPIO
        nothing_to_set_up,  // hardware monitor
        nothing_to_set_up,  // I2C
        nothing_to_set_up,  // controller SMBus
        TaviEC_SB_SMBus_Initialize,
        nothing_to_set_up,  // smart battery
        nothing_to_set_up,  // smart fan
        nothing_to_set_up,  // storage
        nothing_to_set_up,  // thermal zone
        nothing_to_set_up,  // VGA
        TaviEC_WatchDog_Initialize,
    };
    for (const auto initialise : initialisers) {
        if (!initialise()) return false;
    }
    return true;
}

void uninitialise_modules() {
    TaviEC_Core_UnInitialize();
    TaviEC_Interface_UnInitialize();
    TaviEC_SB_SMBus_UnInitialize();
    TaviEC_WatchDog_UnInitialize();
}

}  // namespace boardlib::lifecycle
