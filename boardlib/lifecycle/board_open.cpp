#include "boardlib/lifecycle/board_open.h"

#include "boardlib/boardinfo/board_info.h"
#include "boardlib/core/library_state.h"
#include "boardlib/driver/driver_open.h"
#include "boardlib/ec/ram_spaces.h"
#include "boardlib/lifecycle/ec_table.h"
#include "boardlib/lifecycle/modules.h"

namespace boardlib::lifecycle {

using core::state;

std::uint32_t dynamic_table_for(std::uint32_t firmware_version) {
    const std::uint32_t major = firmware_version >> 24;
    const std::uint32_t minor = (firmware_version >> 16) & 0xFF;
    return (major > 0x11 || (major == 0x11 && minor >= 0x06)) ? 1 : 0;
}

bool EC_CreateGlobalMutex(core::NamedMutex*& handle) {
    // The named mutex object lives as long as the process: a new initialisation finds the same
    // handle again instead of leaving the previous one behind.
    handle = core::NamedMutex::open(core::TAVI_MUTEX_EC);
    if (handle == nullptr) return false;
    state().tavi_mutex_ec.store(handle);
    return true;
}

bool TaviEC_DllOpenBoard() {
    auto& s = state();
    if (s.ex_g_hTaviEC) return true;
    if (!driver::ECLib_InitDrvLayer()) return false;
    // Version and kind always come through index commands.
    s.dynamic_table = 0;
    std::uint32_t firmware_version = 0;
    boardinfo::BoardFirmwareVersionVal(firmware_version);
    ec::ECLib_GetChipType();
    s.dynamic_table = dynamic_table_for(firmware_version);
    if (s.chip_type == core::CHIP_TYPE_COMMAND) {
        s.dynamic_table = 1;
        s.ite_mailbox = 1;
    }
    if (!TaviEC_Open()) return false;
    return initialise_modules();
}

bool TaviEC_DllCloseBoard() {
    auto& s = state();
    uninitialise_modules();
    if (s.ex_g_hTaviEC) {
        Delete_Alloc_EC_Table_Map();
        driver::close_device();
    }
    return true;
}

}  // namespace boardlib::lifecycle
