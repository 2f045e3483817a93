#pragma once
// The frame every export follows: wait for TAVI_MUTEX_EC, answer EAPI_STATUS_NOT_INITIALIZED
// while the library is not initialised, run the body, release on every path. No exception
// leaves an export: one that escapes the body becomes EAPI_STATUS_ERROR.

#include <cstdint>
#include <utility>

#include "boardlib/core/library_state.h"
#include "boardlib/core/status.h"

namespace boardlib::core {

// The export mutex: the handle that initialisation keeps, or, before the first initialisation
// and after the last, the same named mutex opened for this call alone, so that callers are
// serialised in every state. Nothing when it cannot be opened at all.
NamedMutex* export_mutex();

// Holds the export mutex for one export.
class ExportLock {
  public:
    ExportLock() : hold_(export_mutex()) {}

  private:
    MutexHold hold_;
};

template <class Body>
std::uint32_t run_export(Body&& body) {
    try {
        ExportLock lock;
        if (state().lib_initialised.load() == 0) return EAPI_STATUS_NOT_INITIALIZED;
        return std::forward<Body>(body)();
    } catch (...) {
        return EAPI_STATUS_ERROR;
    }
}

}  // namespace boardlib::core
