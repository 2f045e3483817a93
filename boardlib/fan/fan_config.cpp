#include "boardlib/fan/fan_config.h"

#include <optional>

#include "boardlib/core/library_state.h"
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

// Everything after fan control went off.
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
    return update_control(access, CONTROL_ON, CONTROL_ON) &&
           ec::ECLib_Write_EEPROM_Control(COMMIT_FAN_SETTINGS);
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

bool EC_FAN_SetConfig(const TaviFanConfig& config, std::uint32_t unit) {
    // The output pin is needed for a fixed duty and for a zone: without it nothing is written.
    const auto pin = output_pin(unit);
    const bool needs_pin =
        config.dwMode == FAN_MODE_FIXED_DUTY || config.safConfig.dwZone != FAN_NO_ZONE;
    if (needs_pin && !pin) return false;
    auto access = fan_block_access(unit);
    std::uint8_t before = 0;
    if (!access->read_control(before)) return false;
    if (!access->write_control(static_cast<std::uint8_t>(before & ~CONTROL_ON))) return false;
    if (write_settings(*access, config, pin.value_or(0))) return true;
    // Put fan control back as it was, so a failed set does not leave the fan uncontrolled.
    std::uint8_t control = 0;
    if (access->read_control(control)) {
        access->write_control(
            static_cast<std::uint8_t>((control & ~CONTROL_ON) | (before & CONTROL_ON)));
    }
    return false;
}

}  // namespace boardlib::fan
