#pragma once
// Fan control: each fan unit's mode, fixed duty and smart-fan curve, read from and written to
// the controller's fan block (HW RAM in index-port mode, the smart-fan requests in mailbox mode).

#include <cstdint>

#include "boardlib/api/kelvra.h"
#include "boardlib/core/put_back.h"

namespace boardlib::fan {

inline constexpr std::uint32_t FAN_UNITS = 3;
inline constexpr std::uint32_t FAN_NO_ZONE = 4;
inline constexpr std::uint32_t FAN_ZONES = 4;
inline constexpr std::uint32_t FAN_MODE_FIXED_DUTY = 2;
inline constexpr std::uint8_t COMMIT_FAN_SETTINGS = 8;

// Fills the record from the controller; false when the fan has no output pin or a read fails.
bool EC_FAN_GetConfig(std::uint32_t unit, TaviFanConfig& config);

// Writes the record (ranges already checked) and commits it; the automatic mode (3) as two
// passes, mode 1 then mode 3 100 ms later, each committed. Fan control is off from the first
// write of a pass until its last. A set that fails puts the whole fan back as it found it (the
// control byte, the curve, the zone's fan pin, the output's duty for a fixed duty; committed
// again when a pass's commit may have been taken) and reads it again, a bounded number of times
// until it reads as before: FailedChanged when it could not be put back.
core::ChangeOutcome EC_FAN_SetConfig(const TaviFanConfig& config, std::uint32_t unit);

// The first range check the record fails (false), in the order the fields are listed.
bool fan_config_in_range(const TaviFanConfig& config);

}  // namespace boardlib::fan
