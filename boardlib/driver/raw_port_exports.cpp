// Raw controller ports for callers outside the library. They hold the export mutex but work in
// any state: before the device is open the request simply fails.

#include "boardlib/api/kelvra.h"
#include "boardlib/core/export_frame.h"
#include "boardlib/driver/driver_access.h"

using boardlib::core::EAPI_STATUS_ERROR;
using boardlib::core::ExportLock;

extern "C" uint32_t EC_ReadIO(uint32_t port, uint32_t* value) {
    try {
        ExportLock lock;
        if (value == nullptr) return EAPI_STATUS_ERROR;
        std::uint32_t read = 0;
        if (!boardlib::driver::ECLib_ReadIO(port, read)) return 0;
        *value = read;
        return 1;
    } catch (...) {
        return 0;
    }
}

extern "C" uint32_t EC_WriteIO(uint32_t port, uint32_t value) {
    try {
        ExportLock lock;
        return boardlib::driver::ECLib_WriteIO(port, value) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
