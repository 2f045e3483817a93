// The hardware monitor's exports: which sensors exist and how many fans.

#include "boardlib/api/kelvra.h"
#include "boardlib/core/export_frame.h"
#include "boardlib/hwmon/sensors.h"

using namespace boardlib::core;
using namespace boardlib::hwmon;

extern "C" uint32_t EApiHWMGetCaps(uint32_t id, uint32_t* present) {
    return run_export([&]() -> uint32_t {
        if (present == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        bool found = false;
        const std::uint32_t status = sensor_present(id, found);
        if (status == EAPI_STATUS_SUCCESS) *present = found ? 1 : 0;
        return status;
    });
}

extern "C" uint32_t EApiHWMGetFanCount(uint32_t* count) {
    return run_export([&]() -> uint32_t {
        if (count == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        *count = TaviEC_Fan_Count();
        return EAPI_STATUS_SUCCESS;
    });
}
