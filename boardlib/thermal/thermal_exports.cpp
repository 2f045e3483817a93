// The thermal-protection exports: one zone of the caller's four-zone array in each direction.

#include "boardlib/api/kelvra.h"
#include "boardlib/core/export_frame.h"
#include "boardlib/thermal/thermal_protection.h"

using namespace boardlib::core;
using namespace boardlib::thermal;

namespace {

constexpr std::uint32_t MAX_FIELD = 0xFF;  // each field is one controller byte

bool fields_are_bytes(const TaviThermalProtectionConfig& zone) {
    return zone.dwSource <= MAX_FIELD && zone.dwEventType <= MAX_FIELD &&
           zone.dwSendEventTemperature <= MAX_FIELD && zone.dwClearEventTemperature <= MAX_FIELD;
}

}  // namespace

// The zone number also indexes the caller's array, so the array must reach that element even when
// one zone is wanted; the other elements are left alone.
extern "C" uint32_t TaviEC_ThermalProtectionGetConfigStruct(uint32_t zone,
                                                            TaviThermalProtectionConfig* zones) {
    return run_export([&]() -> uint32_t {
        if (zones == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        // Checked before any indexing: zones 0 to 3 pass, 4 is unsupported.
        if (zone >= THERMAL_ZONES) return EAPI_STATUS_UNSUPPORTED;
        return EC_ThermalProtectionGetConfig(zone, zones) ? EAPI_STATUS_SUCCESS : EAPI_STATUS_ERROR;
    });
}

extern "C" uint32_t TaviEC_ThermalProtectionSetConfigStruct(
    uint32_t zone, const TaviThermalProtectionConfig* zones) {
    return run_export([&]() -> uint32_t {
        if (zones == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        if (zone >= THERMAL_ZONES) return EAPI_STATUS_UNSUPPORTED;
        const TaviThermalProtectionConfig& wanted = zones[zone];
        // The minimum of 70 binds the send temperature alone, whatever the source or event type;
        // the clear temperature is not compared with it.
        if (wanted.dwSendEventTemperature < MIN_SEND_EVENT_TEMPERATURE) {
            return EAPI_STATUS_INVALID_PARAMETER;
        }
        // A value above 255 would reach the controller as its low byte only.
        if (!fields_are_bytes(wanted)) return EAPI_STATUS_INVALID_PARAMETER;
        // A set has more outcomes than a get: a failed one may have put the zone back or left it
        // changed, so the result goes through status_of instead of a plain success-or-error
        // choice.
        return status_of(EC_ThermalProtectionSetConfig(zone, zones));
    });
}
