#include "boardlib/core/export_frame.h"

namespace boardlib::core {

NamedMutex* export_mutex() {
    NamedMutex* handle = state().tavi_mutex_ec.load();
    return handle != nullptr ? handle : NamedMutex::open(TAVI_MUTEX_EC);
}

}  // namespace boardlib::core
