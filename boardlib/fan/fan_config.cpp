#include "boardlib/fan/fan_config.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "boardlib/core/library_state.h"
#include "boardlib/driver/driver_access.h"
#include "boardlib/ec/index_port.h"
#include "boardlib/fan/fan_block.h"

namespace boardlib::fan {

namespace {

constexpr std::uint8_t CONTROL_ON = 0x01;
constexpr std::uint8_t CONTROL_SPEED_MODE = 0x02;
constexpr std::uint8_t CONTROL_MODE = 0xC0;
constexpr unsigned CONTROL_MODE_SHIFT = 6;
constexpr std::uint32_t MAX_MODE = 3;
constexpr std::uint32_t MAX_DUTY = TAVI_FAN_PWM_MAX;
constexpr std::uint32_t MAX_TEMPERATURE = TAVI_FAN_TEMP_MAX;
constexpr std::uint32_t MAX_SPEED = TAVI_FAN_RPM_MAX;
constexpr std::uint8_t FAN_OUTPUT_DEVICES = 0x20;
constexpr std::uint32_t AUTO_MODE_FIRST_PASS = 1;
constexpr std::uint32_t AUTO_MODE_PAUSE_MS = 100;

std::uint8_t low_byte(std::uint32_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

// The fan's output pin from the item table; nullopt when the board has no such output.
std::optional<std::uint8_t> output_pin(std::uint32_t unit) {
    return core::pin_of_device(FAN_OUTPUT_DEVICES + 2 * unit);
}

FanBlock curve_of(const TaviSmartFanConfig& curve) {
    FanBlock block{};
    block[3] = low_byte(curve.dwHighTemp);
    block[4] = low_byte(curve.dwLowTemp);
    block[5] = low_byte(curve.dwMinTemp);
    block[6] = low_byte(curve.dwHighPWM);
    block[7] = low_byte(curve.dwLowPWM);
    block[8] = low_byte(curve.dwHighRPM >> 8);
    block[9] = low_byte(curve.dwHighRPM);
    block[10] = low_byte(curve.dwLowRPM >> 8);
    block[11] = low_byte(curve.dwLowRPM);
    return block;
}

// Writes `control` with `bits` replaced by `wanted` when that changes it.
bool update_control(FanBlockAccess& access, std::uint8_t bits, std::uint8_t wanted) {
    std::uint8_t control = 0;
    if (!access.read_control(control)) return false;
    const auto updated = static_cast<std::uint8_t>((control & ~bits) | (wanted & bits));
    return updated == control || access.write_control(updated);
}

// Everything after fan control went off, up to fan control on again.
bool write_settings(FanBlockAccess& access, const TaviFanConfig& config, std::uint8_t pin) {
    const auto& curve = config.safConfig;
    if (!update_control(access, CONTROL_MODE,
                        static_cast<std::uint8_t>(config.dwMode << CONTROL_MODE_SHIFT))) {
        return false;
    }
    if (config.dwMode == FAN_MODE_FIXED_DUTY && !access.write_duty(pin, low_byte(config.dwPWM))) {
        return false;
    }
    if (!update_control(access, CONTROL_SPEED_MODE, curve.dwOpMode != 0 ? CONTROL_SPEED_MODE : 0)) {
        return false;
    }
    if (!access.write_curve(curve_of(curve))) return false;
    if (curve.dwZone != FAN_NO_ZONE && !access.write_zone_fan(curve.dwZone, pin)) return false;
    return update_control(access, CONTROL_ON, CONTROL_ON);
}

// The fan as a set finds it: its block; when the set names a zone, that zone's fan pin; when it
// sets a fixed duty, the duty of the fan's output.
struct FanState {
    FanBlock block{};
    std::uint32_t zone = FAN_NO_ZONE;
    std::uint8_t zone_pin = 0;
    std::uint8_t duty_pin = 0;
    std::optional<std::uint8_t> duty;
};

// Reads the fan's block, the zone's fan pin when `zone` names one, and the duty of the output at
// `duty_pin` when one is given.
bool read_state(FanBlockAccess& access, std::uint32_t zone, std::optional<std::uint8_t> duty_pin,
                FanState& state) {
    if (!access.read_block(state.block)) return false;
    state.zone = zone;
    if (zone != FAN_NO_ZONE && !access.read_zone_fan(zone, state.zone_pin)) return false;
    if (!duty_pin) return true;
    std::uint8_t duty = 0;
    if (!access.read_duty(*duty_pin, duty)) return false;
    state.duty_pin = *duty_pin;
    state.duty = duty;
    return true;
}

// The state a pass of `config` makes of `from`.
FanState state_after(const FanState& from, const TaviFanConfig& config, std::uint8_t pin) {
    FanState after = from;
    auto& control = after.block[FAN_BLOCK_CONTROL];
    control = static_cast<std::uint8_t>(
        (control & ~(CONTROL_MODE | CONTROL_SPEED_MODE)) | config.dwMode << CONTROL_MODE_SHIFT |
        (config.safConfig.dwOpMode != 0 ? CONTROL_SPEED_MODE : 0) | CONTROL_ON);
    const FanBlock curve = curve_of(config.safConfig);
    std::copy(curve.begin() + FAN_CURVE_FIRST, curve.begin() + FAN_CURVE_LAST + 1,
              after.block.begin() + FAN_CURVE_FIRST);
    if (after.zone != FAN_NO_ZONE) after.zone_pin = pin;
    if (config.dwMode == FAN_MODE_FIXED_DUTY) after.duty = low_byte(config.dwPWM);
    return after;
}

// The fan reads as `state` in what a set writes: the control byte, the curve, the zone's fan
// pin, the duty.
bool reads_as(FanBlockAccess& access, const FanState& state) {
    FanState now;
    const auto duty_pin = state.duty ? std::optional<std::uint8_t>(state.duty_pin) : std::nullopt;
    if (!read_state(access, state.zone, duty_pin, now)) return false;
    const auto first = static_cast<std::ptrdiff_t>(FAN_BLOCK_CONTROL);
    const auto end = static_cast<std::ptrdiff_t>(FAN_CURVE_LAST + 1);
    return std::equal(now.block.begin() + first, now.block.begin() + end,
                      state.block.begin() + first) &&
           now.zone_pin == state.zone_pin && now.duty == state.duty;
}

bool commit_fan() {
    return ec::ECLib_Write_EEPROM_Control(COMMIT_FAN_SETTINGS);
}

// One pass of a set: fan control off, the settings, fan control on, then, once the fan reads as
// the pass means it to (a write the controller took without carrying it out shows there), the
// commit. `may_be_stored` is set when the commit may have been taken, done or not.
bool set_pass(FanBlockAccess& access, const TaviFanConfig& config, std::uint8_t pin,
              const FanState& after, bool& may_be_stored) {
    std::uint8_t control = 0;
    if (!access.read_control(control) ||
        !access.write_control(static_cast<std::uint8_t>(control & ~CONTROL_ON)) ||
        !write_settings(access, config, pin) || !reads_as(access, after)) {
        return false;
    }
    const auto commit = ec::commit_settings(COMMIT_FAN_SETTINGS);
    if (commit != ec::CommitResult::NotTaken) may_be_stored = true;
    return commit == ec::CommitResult::Taken;
}

// Writes `state` back: the zone's fan pin, the curve, the duty, then the control byte, so that
// fan control comes back on over a whole curve.
void write_back(FanBlockAccess& access, const FanState& state) {
    if (state.zone != FAN_NO_ZONE) access.write_zone_fan(state.zone, state.zone_pin);
    access.write_curve(state.block);
    if (state.duty) access.write_duty(state.duty_pin, *state.duty);
    access.write_control(state.block[FAN_BLOCK_CONTROL]);
}

}  // namespace

bool fan_config_in_range(const TaviFanConfig& config) {
    const auto& curve = config.safConfig;
    return config.dwMode <= MAX_MODE && config.dwPWM <= MAX_DUTY && curve.dwZone <= FAN_NO_ZONE &&
           curve.dwOpMode <= TAVI_FAN_OPMODE_RPM && curve.dwMinTemp <= MAX_TEMPERATURE &&
           curve.dwLowTemp <= MAX_TEMPERATURE && curve.dwHighTemp <= MAX_TEMPERATURE &&
           curve.dwMinTemp <= curve.dwLowTemp && curve.dwLowRPM <= MAX_SPEED &&
           curve.dwHighRPM <= MAX_SPEED && curve.dwLowPWM <= MAX_DUTY &&
           curve.dwHighPWM <= MAX_DUTY;
}

bool EC_FAN_GetConfig(std::uint32_t unit, TaviFanConfig& config) {
    auto access = fan_block_access(unit);
    FanBlock block{};
    if (!access->read_block(block)) return false;
    const std::uint8_t pin = block[FAN_BLOCK_PIN];
    if (pin == 0) return false;
    const std::uint8_t control = block[FAN_BLOCK_CONTROL];
    std::uint8_t duty = 0;
    if (!access->read_duty(pin, duty)) return false;
    std::uint32_t zone = FAN_NO_ZONE;
    for (std::uint32_t z = 0; z < FAN_ZONES && zone == FAN_NO_ZONE; ++z) {
        std::uint8_t zone_pin = 0;
        if (!access->read_zone_fan(z, zone_pin)) return false;
        if (zone_pin != 0 && zone_pin == pin) zone = z;
    }
    config.dwReserved = 0;
    config.dwMode = control >> CONTROL_MODE_SHIFT;
    config.dwPWM = duty;
    auto& curve = config.safConfig;
    curve.dwZone = zone;
    curve.dwOpMode = (control & CONTROL_SPEED_MODE) != 0 ? 1 : 0;
    curve.dwHighTemp = block[3];
    curve.dwLowTemp = block[4];
    curve.dwMinTemp = block[5];
    curve.dwHighPWM = block[6];
    curve.dwLowPWM = block[7];
    curve.dwHighRPM = std::uint32_t{block[8]} << 8 | block[9];
    curve.dwLowRPM = std::uint32_t{block[10]} << 8 | block[11];
    return true;
}

core::ChangeOutcome EC_FAN_SetConfig(const TaviFanConfig& config, std::uint32_t unit) {
    // The output pin is needed for a fixed duty and for a zone: without it nothing is written.
    const auto pin = output_pin(unit);
    const bool needs_pin =
        config.dwMode == FAN_MODE_FIXED_DUTY || config.safConfig.dwZone != FAN_NO_ZONE;
    if (needs_pin && !pin) return core::ChangeOutcome::FailedAsBefore;
    auto access = fan_block_access(unit);
    FanState before;
    const auto duty_pin = config.dwMode == FAN_MODE_FIXED_DUTY ? pin : std::nullopt;
    if (!read_state(*access, config.safConfig.dwZone, duty_pin, before)) {
        return core::ChangeOutcome::FailedAsBefore;
    }
    // The automatic mode is entered through mode 1, then mode 3 a moment later.
    std::vector<TaviFanConfig> passes{config};
    if (config.dwMode == TAVI_FAN_MODE_AUTO) {
        passes.front().dwMode = AUTO_MODE_FIRST_PASS;
        passes.push_back(config);
    }
    FanState state = before;
    bool may_be_stored = false;
    for (std::size_t i = 0; i < passes.size(); ++i) {
        if (i > 0) driver::pause_ms(AUTO_MODE_PAUSE_MS);
        const FanState after = state_after(state, passes[i], pin.value_or(0));
        if (!set_pass(*access, passes[i], pin.value_or(0), after, may_be_stored)) {
            // The whole fan back as the set found it, committed again when the set may have
            // committed, so that a failed set leaves neither half a curve nor a fan uncontrolled.
            return core::put_back([&] { write_back(*access, before); },
                                  [&] { return reads_as(*access, before); }, may_be_stored,
                                  commit_fan);
        }
        state = after;
    }
    return core::ChangeOutcome::Done;
}

}  // namespace boardlib::fan
