/*
 * Finds the export mutex and holds it for one scope, with an unlimited or a bounded wait.
 */
#include "boardlib/core/export_frame.h"

namespace boardlib::core {

NamedMutex* export_mutex() {
    NamedMutex* handle = state().tavi_mutex_ec.load();
    return handle != nullptr ? handle : NamedMutex::open(TAVI_MUTEX_EC);
}

ExportLock::ExportLock(NamedMutex* mutex, MutexWait wait) : mutex_(mutex) {
    if (mutex_ == nullptr) return;
    if (wait == MutexWait::Unbounded) {
        mutex_->lock();
    } else if (!mutex_->lock_within(kExportMutexWait)) {
        // Leaving the constructor by exception means the destructor never runs, so an untaken
        // mutex is not unlocked.
        throw ExportMutexBusy{};
    }
}

ExportLock::~ExportLock() {
    if (mutex_ != nullptr) mutex_->unlock();
}

}  // namespace boardlib::core
