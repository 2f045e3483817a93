/*
 * Translates a backlight id into either a numbered device or the graphics path, then tells whether
 * that target is there. The target must be resolved first, since the presence check reads what the
 * lookup filled in.
 */
#include "boardlib/vga/backlight_ids.h"

#include "boardlib/core/library_state.h"
#include "boardlib/core/status.h"
#include "boardlib/vga/pwm_output.h"

namespace boardlib::vga {

namespace {

constexpr std::uint32_t ID_WITHOUT_BACKLIGHT = 2;

}  // namespace

std::uint32_t backlight_target(std::uint32_t id, bool graphics_allowed, BacklightTarget& target) {
    switch (id) {
        case 0:
            target = {false, BACKLIGHT_DEVICE_0};
            return core::EAPI_STATUS_SUCCESS;
        case 1:
            target = {false, BACKLIGHT_DEVICE_1};
            return core::EAPI_STATUS_SUCCESS;
        // A known id that has no backlight, so it answers unsupported where unknown ids answer
        // invalid parameter; target stays untouched in both cases.
        case ID_WITHOUT_BACKLIGHT:
            return core::EAPI_STATUS_UNSUPPORTED;
        case GRAPHICS_BACKLIGHT_ID:
            if (!graphics_allowed) return core::EAPI_STATUS_INVALID_PARAMETER;
            target = {true, 0};
            return core::EAPI_STATUS_SUCCESS;
        default:
            return core::EAPI_STATUS_INVALID_PARAMETER;
    }
}

std::uint32_t target_presence(const BacklightTarget& target) {
    // The graphics flag short-circuits the lookup, so its placeholder device 0 is never searched
    // for.
    return target.graphics || core::device_present(target.device) ? core::EAPI_STATUS_SUCCESS
                                                                  : core::EAPI_STATUS_UNSUPPORTED;
}

}  // namespace boardlib::vga
