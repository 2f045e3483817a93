// The EAPI backlight exports: frequency, polarity and level of the controller's backlights;
// on/off and brightness of those and of the graphics device.

#include "boardlib/api/kelvra.h"
#include "boardlib/core/export_frame.h"
#include "boardlib/vga/backlight_ids.h"
#include "boardlib/vga/graphics_backlight.h"
#include "boardlib/vga/pwm_output.h"
#include "boardlib/vga/setting_change.h"

using namespace boardlib::core;
using namespace boardlib::vga;

namespace {

constexpr std::uint32_t MAX_FREQUENCY = 0xFFFF;  // what the controller's frequency word holds
// The limit for setting only: the getter returns all seven level bits and reports a higher level
// if the controller holds one.
constexpr std::uint32_t MAX_LEVEL = 9;
constexpr std::uint8_t LEVEL_BITS = 0x7F;
constexpr std::uint8_t ON_BIT = 0x80;
// These two name the second argument of on_target. With CONTROLLER_ONLY, id 15 is refused like an
// unknown id.
constexpr bool CONTROLLER_ONLY = false;
constexpr bool GRAPHICS_TOO = true;

// Turns the plain true or false of the graphics setters into a status; false covers any failed
// register access.
uint32_t status_of(bool done) {
    return done ? EAPI_STATUS_SUCCESS : EAPI_STATUS_ERROR;
}

// change_setting compares what the reader returns with what the writer was given, so both
// functions of a setting must use the same form of the value. A reader that scaled or masked it
// differently would make good writes look failed and be put back.
constexpr ControllerSetting<std::uint16_t> kFrequency{EC_PWM_GetFrequency, write_frequency, true};
constexpr ControllerSetting<std::uint8_t> kPolarity{EC_PWM_GetPolarity, write_polarity, true};
// The backlight byte: its level is committed, its on bit is not.
constexpr ControllerSetting<std::uint8_t> kLevel{EC_PWM_GetBacklightLevel, write_backlight_byte,
                                                 true};
// Uses the same reader and writer as kLevel and differs only in the flag: switching ends after the
// read-back, without a commit.
constexpr ControllerSetting<std::uint8_t> kSwitch{EC_PWM_GetBacklightLevel, write_backlight_byte,
                                                  false};
constexpr ControllerSetting<std::uint8_t> kDuty{EC_PWM_GetData, EC_PWM_SetData, false};

// Any value to the setting whatever it held.
template <class Value>
auto to(Value value) {
    // The parameter is the value the controller held. It is ignored here, but change_setting keeps
    // its own copy to put back after a failure.
    return [value](Value) { return value; };
}

// Resolves the id and checks the target's presence, then runs `body` on the target.
template <class Body>
uint32_t on_target(uint32_t id, bool graphics_allowed, Body&& body) {
    // The order matters: presence can only be checked on a resolved target, and the body runs only
    // when both steps succeed. A refusal is returned unchanged, so the caller sees whether the id
    // was unknown or the backlight absent.
    BacklightTarget target;
    uint32_t status = backlight_target(id, graphics_allowed, target);
    if (status == EAPI_STATUS_SUCCESS) status = target_presence(target);
    if (status != EAPI_STATUS_SUCCESS) return status;
    return body(target);
}

}  // namespace

// Like the other getters, it checks the pointer before the id, so a null pointer is reported even
// with a bad id. The caller's variable is written only after a successful read and keeps its value
// on every error.
extern "C" uint32_t EApiVgaGetFrequency(uint32_t id, uint32_t* frequency) {
    return run_export([&]() -> uint32_t {
        if (frequency == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        return on_target(id, CONTROLLER_ONLY, [&](const BacklightTarget& target) {
            std::uint16_t read = 0;
            if (!EC_PWM_GetFrequency(target.device, read)) return EAPI_STATUS_ERROR;
            *frequency = read;
            return EAPI_STATUS_SUCCESS;
        });
    });
}

extern "C" uint32_t EApiVgaSetFrequency(uint32_t id, uint32_t frequency) {
    return run_export([&]() -> uint32_t {
        // Larger values would reach the controller as their low 16 bits.
        if (frequency > MAX_FREQUENCY) return EAPI_STATUS_INVALID_PARAMETER;
        // The cast below loses nothing, since values above 0xFFFF were refused before the id was
        // looked at.
        return on_target(id, CONTROLLER_ONLY, [&](const BacklightTarget& target) {
            return status_of(change_setting(kFrequency, target.device,
                                            to(static_cast<std::uint16_t>(frequency))));
        });
    });
}

extern "C" uint32_t EApiVgaGetPolarity(uint32_t id, uint32_t* polarity) {
    return run_export([&]() -> uint32_t {
        if (polarity == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        return on_target(id, CONTROLLER_ONLY, [&](const BacklightTarget& target) {
            std::uint8_t read = 0;
            if (!EC_PWM_GetPolarity(target.device, read)) return EAPI_STATUS_ERROR;
            *polarity = read;
            return EAPI_STATUS_SUCCESS;
        });
    });
}

extern "C" uint32_t EApiVgaSetPolarity(uint32_t id, uint32_t polarity) {
    return run_export([&]() -> uint32_t {
        // Polarity is a single bit in the controller, so only 0 and 1 can be read back as written.
        if (polarity > 1) return EAPI_STATUS_INVALID_PARAMETER;
        return on_target(id, CONTROLLER_ONLY, [&](const BacklightTarget& target) {
            return status_of(
                change_setting(kPolarity, target.device, to(static_cast<std::uint8_t>(polarity))));
        });
    });
}

// Reports the level even when the backlight is off, because the on bit is masked away: 0x85 and
// 0x05 both give 5.
extern "C" uint32_t EApiVgaGetBacklightLevel(uint32_t id, uint32_t* level) {
    return run_export([&]() -> uint32_t {
        if (level == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        return on_target(id, CONTROLLER_ONLY, [&](const BacklightTarget& target) {
            std::uint8_t byte = 0;
            if (!EC_PWM_GetBacklightLevel(target.device, byte)) return EAPI_STATUS_ERROR;
            *level = byte & LEVEL_BITS;
            return EAPI_STATUS_SUCCESS;
        });
    });
}

extern "C" uint32_t EApiVgaSetBacklightLevel(uint32_t id, uint32_t level) {
    return run_export([&]() -> uint32_t {
        if (level > MAX_LEVEL) return EAPI_STATUS_INVALID_PARAMETER;
        return on_target(id, CONTROLLER_ONLY, [&](const BacklightTarget& target) {
            // The new byte is built from the one just read, so setting a level does not switch the
            // backlight: 0x85 with level 3 becomes 0x83, and 0x05 becomes 0x03.
            return status_of(change_setting(kLevel, target.device, [&](std::uint8_t byte) {
                return static_cast<std::uint8_t>((byte & ON_BIT) | level);
            }));
        });
    });
}

extern "C" uint32_t EApiVgaGetBacklightEnable(uint32_t id, uint32_t* enable) {
    return run_export([&]() -> uint32_t {
        if (enable == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        return on_target(id, GRAPHICS_TOO, [&](const BacklightTarget& target) {
            bool on = false;
            if (target.graphics) {
                // For the graphics device, on means full duty, so a dimmed backlight is reported
                // as off here.
                if (!graphics_backlight_on(on)) return EAPI_STATUS_ERROR;
            } else {
                std::uint8_t byte = 0;
                if (!EC_PWM_GetBacklightLevel(target.device, byte)) return EAPI_STATUS_ERROR;
                // The level plays no part: 0x80 is on at level 0, and 0x09 is off at level 9.
                on = (byte & ON_BIT) != 0;
            }
            *enable = on ? EAPI_BACKLIGHT_SET_ON : EAPI_BACKLIGHT_SET_OFF;
            return EAPI_STATUS_SUCCESS;
        });
    });
}

extern "C" uint32_t EApiVgaSetBacklightEnable(uint32_t id, uint32_t enable) {
    return run_export([&]() -> uint32_t {
        BacklightTarget target;
        // Resolved ahead of the value check so that a bad id wins over a bad enable value, unlike
        // in the other setters. Presence is checked only later, in on_target, so a bad enable
        // value is reported even for a backlight the board lacks.
        const uint32_t status = backlight_target(id, GRAPHICS_TOO, target);
        if (status != EAPI_STATUS_SUCCESS) return status;
        if (enable != EAPI_BACKLIGHT_SET_ON && enable != EAPI_BACKLIGHT_SET_OFF) {
            return EAPI_STATUS_INVALID_PARAMETER;
        }
        return on_target(id, GRAPHICS_TOO, [&](const BacklightTarget& found) {
            const bool on = enable == EAPI_BACKLIGHT_SET_ON;
            if (found.graphics) return status_of(set_graphics_backlight(on));
            // Only bit 7 changes and the level survives being switched off: 0x05 switched on
            // becomes 0x85, and switched off again 0x05.
            return status_of(change_setting(kSwitch, found.device, [&](std::uint8_t byte) {
                return static_cast<std::uint8_t>(on ? byte | ON_BIT : byte & ~ON_BIT);
            }));
        });
    });
}

extern "C" uint32_t EApiVgaGetBacklightBrightness(uint32_t id, uint32_t* brightness) {
    return run_export([&]() -> uint32_t {
        if (brightness == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        return on_target(id, GRAPHICS_TOO, [&](const BacklightTarget& target) {
            std::uint32_t percent = 0;
            if (target.graphics) {
                if (!graphics_brightness(percent)) return EAPI_STATUS_ERROR;
            } else {
                std::uint8_t duty = 0;
                if (!EC_PWM_GetData(target.device, duty)) return EAPI_STATUS_ERROR;
                // The controller's duty is passed on unscaled, while the graphics branch computes
                // a percentage of M.
                percent = duty;
            }
            *brightness = percent;
            return EAPI_STATUS_SUCCESS;
        });
    });
}

extern "C" uint32_t EApiVgaSetBacklightBrightness(uint32_t id, uint32_t brightness) {
    return run_export([&]() -> uint32_t {
        if (brightness > TAVI_VGA_BACKLIGHT_MAX) return EAPI_STATUS_INVALID_PARAMETER;
        return on_target(id, GRAPHICS_TOO, [&](const BacklightTarget& target) {
            // The graphics device is written once, with no read-back and nothing put back on
            // failure. The controller's duty below goes through change_setting, which verifies it
            // and restores the old duty if the change fails.
            if (target.graphics) return status_of(set_graphics_brightness(brightness));
            return status_of(
                change_setting(kDuty, target.device, to(static_cast<std::uint8_t>(brightness))));
        });
    });
}
