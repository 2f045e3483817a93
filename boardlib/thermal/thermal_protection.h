#pragma once
// Thermal protection: the controller's four zones, each four bytes (source, event type, the
// temperature that raises the event, the one that clears it), in HW RAM 0x8D + 4 x zone or
// through the thermal-protection requests.

#include <array>
#include <cstdint>

#include "boardlib/api/kelvra.h"
#include "boardlib/core/put_back.h"

namespace boardlib::thermal {

inline constexpr std::uint32_t THERMAL_ZONES = 4;
inline constexpr std::uint32_t MIN_SEND_EVENT_TEMPERATURE = 70;
inline constexpr std::uint8_t COMMIT_THERMAL_SETTINGS = 16;

enum class ZoneByte : std::uint8_t {
    Source = 0,
    EventType = 1,
    SendTemperature = 2,
    ClearTemperature = 3
};

// Fills the zone's element of `zones`; false when a read fails.
bool EC_ThermalProtectionGetConfig(std::uint32_t zone, TaviThermalProtectionConfig* zones);

// Writes one byte of a zone; false when the write (or, in mailbox mode, the read before it)
// fails.
bool write_zone_byte(std::uint32_t zone, ZoneByte which, std::uint8_t value);

// Reads the zone, then source off, the two temperatures, the event type, the source, a read-back
// of the zone, then the commit. A step that fails (or a zone that does not read as meant) ends
// the set, and the zone is put back as it was read: every field written again, the source last,
// then read back, a bounded number of times until it reads as before (and, when the set's commit
// may have been taken, until the put-back's commit is taken), so that a failed set does not leave
// the zone watching nothing. FailedChanged when it could not be put back. A zone that cannot be
// read is not written.
core::ChangeOutcome EC_ThermalProtectionSetConfig(std::uint32_t zone,
                                                  const TaviThermalProtectionConfig* zones);

}  // namespace boardlib::thermal
