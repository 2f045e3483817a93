// The fan exports: one unit's configuration record in each direction.

#include "boardlib/api/kelvra.h"
#include "boardlib/core/export_frame.h"
#include "boardlib/driver/driver_access.h"
#include "boardlib/fan/fan_config.h"

using namespace boardlib::core;
using namespace boardlib::fan;

namespace {

constexpr std::uint32_t AUTO_MODE_FIRST_PASS = 1;
constexpr std::uint32_t AUTO_MODE_PAUSE_MS = 100;

}  // namespace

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
        if (config->dwMode != TAVI_FAN_MODE_AUTO) {
            return EC_FAN_SetConfig(*config, unit) ? EAPI_STATUS_SUCCESS : EAPI_STATUS_ERROR;
        }
        // The automatic mode is entered through mode 1; the caller's record stays as it is.
        TaviFanConfig pass = *config;
        pass.dwMode = AUTO_MODE_FIRST_PASS;
        if (!EC_FAN_SetConfig(pass, unit)) return EAPI_STATUS_ERROR;
        boardlib::driver::pause_ms(AUTO_MODE_PAUSE_MS);
        pass.dwMode = TAVI_FAN_MODE_AUTO;
        return EC_FAN_SetConfig(pass, unit) ? EAPI_STATUS_SUCCESS : EAPI_STATUS_ERROR;
    });
}
