// EApiLibInitialize and EApiLibUnInitialize.

#include <utility>

#include "boardlib/api/kelvra.h"
#include "boardlib/core/export_frame.h"
#include "boardlib/driver/driver_access.h"
#include "boardlib/ec/index_port.h"
#include "boardlib/lifecycle/board_open.h"
#include "boardlib/watchdog/interrupt_event.h"

using namespace boardlib::core;
using boardlib::lifecycle::EC_CreateGlobalMutex;
using boardlib::lifecycle::TaviEC_DllCloseBoard;
using boardlib::lifecycle::TaviEC_DllOpenBoard;

namespace {

std::uint32_t initialise_locked() {
    auto& s = state();
    if (s.lib_initialised.load() == 1) return EAPI_STATUS_INITIALIZED;
    // A failed step undoes the whole open, so the next call starts afresh.
    if (!TaviEC_DllOpenBoard() || !boardlib::ec::TaviEC_CheckPlatformExit() || !s.ex_g_hTaviEC) {
        TaviEC_DllCloseBoard();
        return EAPI_STATUS_ERROR;
    }
    s.lib_initialised.store(1);
    boardlib::driver::ECLib_InitExtGrobalVar();
    return EAPI_STATUS_SUCCESS;
}

}  // namespace

extern "C" uint32_t EApiLibInitialize(void) {
    try {
        NamedMutex* export_mutex = nullptr;
        if (!EC_CreateGlobalMutex(export_mutex)) return EAPI_STATUS_ERROR;
        // Wait on the handle just created, not on the kept one: an uninitialisation running
        // meanwhile clears that. Once we hold the mutex the handle is ours to keep.
        ExportLock hold(export_mutex, MutexWait::Bounded);
        state().tavi_mutex_ec.store(export_mutex);
        try {
            return initialise_locked();
        } catch (...) {
            TaviEC_DllCloseBoard();
            return EAPI_STATUS_ERROR;
        }
    } catch (...) {
        return EAPI_STATUS_ERROR;
    }
}

extern "C" uint32_t EApiLibUnInitialize(void) {
    boardlib::watchdog::StoppedEventThread event_thread;
    uint32_t result = EAPI_STATUS_ERROR;
    try {
        ExportLock lock(MutexWait::Bounded);
        auto& s = state();
        if (s.lib_initialised.load() == 0 || !s.ex_g_hTaviEC) return EAPI_STATUS_NOT_INITIALIZED;
        event_thread = boardlib::watchdog::stop_event_thread();
        TaviEC_DllCloseBoard();
        s.lib_initialised.store(0);
        // The lock above still holds the mutex and releases it at the end of this block.
        s.tavi_mutex_ec.store(nullptr);
        result = EAPI_STATUS_SUCCESS;
    } catch (...) {
        result = EAPI_STATUS_ERROR;
    }
    // The callback may be waiting for the export mutex: join only once it is released.
    boardlib::watchdog::join_event_thread(std::move(event_thread));
    return result;
}
