#pragma once
// A change of one of the controller's backlight settings (the PWM clock's frequency or polarity,
// the backlight byte, an output's duty), whole or not at all. The controller may take a write
// without carrying it out, and its acknowledges say nothing of it: only a read of the setting
// shows what it holds.

#include <cstdint>

#include "boardlib/core/put_back.h"
#include "boardlib/ec/index_port.h"
#include "boardlib/vga/pwm_output.h"

namespace boardlib::vga {

template <class Value>
struct ControllerSetting {
    bool (*read)(std::uint8_t device, Value& value);
    bool (*write)(std::uint8_t device, Value value);
    bool committed;  // a change is stored over a restart (commit_pwm_settings)
};

// Reads the setting, writes `wanted(what it holds)`, reads it back and, for a committed setting,
// commits it. A change that fails on the way is put back as it was (and committed so again when
// its own commit may have been taken): Done, FailedAsBefore, or FailedChanged when it could not
// be put back.
template <class Value, class Wanted>
core::ChangeOutcome change_setting(const ControllerSetting<Value>& setting, std::uint8_t device,
                                   Wanted&& wanted) {
    Value before{};
    if (!setting.read(device, before)) return core::ChangeOutcome::FailedAsBefore;
    const Value after = wanted(before);
    const auto reads = [&](Value expected) {
        Value now{};
        return setting.read(device, now) && now == expected;
    };
    bool may_be_stored = false;
    if (setting.write(device, after) && reads(after)) {
        if (!setting.committed) return core::ChangeOutcome::Done;
        const auto commit = ec::commit_settings(COMMIT_PWM_SETTINGS);
        if (commit == ec::CommitResult::Taken) return core::ChangeOutcome::Done;
        may_be_stored = commit == ec::CommitResult::Unknown;
    }
    return core::put_back([&] { setting.write(device, before); }, [&] { return reads(before); },
                          may_be_stored, commit_pwm_settings);
}

}  // namespace boardlib::vga
