#pragma once
// A fan unit's 16-byte block in the controller and the thermal-zone bytes that name the fan
// a zone drives, on either transport. Byte 0 is the hardware pin of the fan's output, byte 2
// the control byte (bit 0 fan control on, bit 1 speed mode, bits 7-6 mode), bytes 3 to 11 the
// curve.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace boardlib::fan {

inline constexpr std::size_t FAN_BLOCK_SIZE = 16;
inline constexpr std::size_t FAN_BLOCK_PIN = 0;
inline constexpr std::size_t FAN_BLOCK_CONTROL = 2;
inline constexpr std::size_t FAN_CURVE_FIRST = 3;
inline constexpr std::size_t FAN_CURVE_LAST = 11;
using FanBlock = std::array<std::uint8_t, FAN_BLOCK_SIZE>;

class FanBlockAccess {
  public:
    virtual ~FanBlockAccess() = default;
    // The whole block as the controller holds it now.
    virtual bool read_block(FanBlock& block) = 0;
    virtual bool read_control(std::uint8_t& control) = 0;
    virtual bool write_control(std::uint8_t control) = 0;
    // Writes the curve bytes (3 to 11) of `block`; the mailbox sends them with the next control
    // write.
    virtual bool write_curve(const FanBlock& block) = 0;
    virtual bool read_duty(std::uint8_t pin, std::uint8_t& duty) = 0;
    virtual bool write_duty(std::uint8_t pin, std::uint8_t duty) = 0;
    // The fan pin that a thermal zone drives (0 = none).
    virtual bool read_zone_fan(std::uint32_t zone, std::uint8_t& pin) = 0;
    virtual bool write_zone_fan(std::uint32_t zone, std::uint8_t pin) = 0;
};

// The access of the controller's transport (dynamic_table) for one unit.
std::unique_ptr<FanBlockAccess> fan_block_access(std::uint32_t unit);

}  // namespace boardlib::fan
