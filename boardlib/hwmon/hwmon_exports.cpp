// The hardware monitor's exports: which sensors exist and how many fans.

#include "boardlib/api/kelvra.h"
#include "boardlib/core/export_frame.h"
#include "boardlib/hwmon/sensors.h"

using namespace boardlib::core;
using namespace boardlib::hwmon;

extern "C" uint32_t EApiHWMGetCaps(uint32_t id, uint32_t* present) {
    return run_export([&]() -> uint32_t {
        if (present == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        const auto found = sensor_present(id);
        if (!found) return EAPI_STATUS_UNSUPPORTED;
        *present = *found ? 1 : 0;
        return EAPI_STATUS_SUCCESS;
    });
}

extern "C" uint32_t EApiHWMGetFanCount(uint32_t* count) {
    return run_export([&]() -> uint32_t {
        if (count == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        *count = TaviEC_Fan_Count();
        return EAPI_STATUS_SUCCESS;
    });
}
