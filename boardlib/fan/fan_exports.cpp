// The fan exports: one unit's configuration record in each direction.

#include "boardlib/api/kelvra.h"
#include "boardlib/core/export_frame.h"
#include "boardlib/fan/fan_config.h"

using namespace boardlib::core;
using namespace boardlib::fan;

extern "C" uint32_t EApiTaviFanGetConfigStruct(uint32_t unit, TaviFanConfig* config) {
    return run_export([&]() -> uint32_t {
        if (unit >= FAN_UNITS || config == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        TaviFanConfig read{};
        if (!EC_FAN_GetConfig(unit, read)) {
            config->safConfig.dwZone = FAN_NO_ZONE;
            return EAPI_STATUS_ERROR;
        }
        *config = read;
        return EAPI_STATUS_SUCCESS;
    });
}

extern "C" uint32_t EApiTaviFanSetConfigStruct(uint32_t unit, const TaviFanConfig* config) {
    return run_export([&]() -> uint32_t {
        if (unit >= FAN_UNITS || config == nullptr || !fan_config_in_range(*config)) {
            return EAPI_STATUS_INVALID_PARAMETER;
        }
        return status_of(EC_FAN_SetConfig(*config, unit));
    });
}
