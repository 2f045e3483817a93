#pragma once
// The frame every export follows: wait for TAVI_MUTEX_EC, answer EAPI_STATUS_NOT_INITIALIZED
// while the library is not initialised, run the body, release on every path. No exception
// leaves an export: one that escapes the body becomes EAPI_STATUS_ERROR.
//
// The exports of the output path (the GPIO exports, which switch a test set's output lines, and
// the initialisation and uninitialisation around them) wait for the mutex a bounded time. The
// mutex is shared by every process on the machine, and a program that switches outputs must
// never hang behind another process (or a thread of its own stuck in a call) that holds it:
// after kExportMutexWait such an export gives up, changes nothing and answers its failure
// status (EAPI_STATUS_ERROR), and the caller may try again. The other exports wait as long as
// it takes.

#include <chrono>
#include <cstdint>
#include <utility>

#include "boardlib/core/library_state.h"
#include "boardlib/core/status.h"

namespace boardlib::core {

// The export mutex: the handle that initialisation keeps, or, before the first initialisation
// and after the last, the same named mutex opened for this call alone, so that callers are
// serialised in every state. Nothing when it cannot be opened at all.
NamedMutex* export_mutex();

// How long an export waits for the export mutex.
inline constexpr std::chrono::milliseconds kExportMutexWait{1000};

// Thrown when the export mutex was not had in time; every export's catch turns it into the
// export's failure status.
struct ExportMutexBusy {};

enum class MutexWait { Unbounded, Bounded };

// Holds the export mutex (by default the one export_mutex() gives) for one export. Bounded:
// throws ExportMutexBusy when it cannot be had within kExportMutexWait. A null handle holds
// nothing.
class ExportLock {
  public:
    explicit ExportLock(MutexWait wait = MutexWait::Unbounded) : ExportLock(export_mutex(), wait) {}
    ExportLock(NamedMutex* mutex, MutexWait wait);
    ~ExportLock();
    ExportLock(const ExportLock&) = delete;
    ExportLock& operator=(const ExportLock&) = delete;

  private:
    NamedMutex* mutex_;
};

template <class Body>
std::uint32_t run_export(Body&& body, MutexWait wait = MutexWait::Unbounded) {
    try {
        ExportLock lock(wait);
        if (state().lib_initialised.load() == 0) return EAPI_STATUS_NOT_INITIALIZED;
        return std::forward<Body>(body)();
    } catch (...) {
        return EAPI_STATUS_ERROR;
    }
}

}  // namespace boardlib::core
