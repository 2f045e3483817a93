#include "boardlib/thermal/thermal_protection.h"

#include <algorithm>
#include <vector>

#include "boardlib/core/library_state.h"
#include "boardlib/ec/index_port.h"
#include "boardlib/ec/mailbox_family_requests.h"
#include "boardlib/ec/ram_spaces.h"

namespace boardlib::thermal {

namespace {

constexpr std::uint8_t HW_ZONES = 0x8D;
constexpr unsigned ZONE_BYTES = 4;

bool by_mailbox() {
    return core::state().dynamic_table == 1;
}

std::uint8_t address(std::uint32_t zone, std::size_t offset) {
    return static_cast<std::uint8_t>(HW_ZONES + ZONE_BYTES * zone + offset);
}

bool read_zone(std::uint32_t zone, std::array<std::uint8_t, ZONE_BYTES>& bytes) {
    if (by_mailbox()) {
        std::vector<std::uint8_t> read;
        if (!ec::ECLib_read_thermalpro(static_cast<std::uint8_t>(zone), ZONE_BYTES, read) ||
            read.size() < ZONE_BYTES) {
            return false;
        }
        std::copy_n(read.begin(), ZONE_BYTES, bytes.begin());
        return true;
    }
    for (std::size_t i = 0; i < ZONE_BYTES; ++i) {
        if (!ec::read_hw_ram(address(zone, i), bytes[i])) return false;
    }
    return true;
}

std::uint8_t low_byte(std::uint32_t value) {
    return static_cast<std::uint8_t>(value & 0xFF);
}

}  // namespace

bool EC_ThermalProtectionGetConfig(std::uint32_t zone, TaviThermalProtectionConfig* zones) {
    std::array<std::uint8_t, ZONE_BYTES> bytes{};
    if (!read_zone(zone, bytes)) return false;
    zones[zone] = {bytes[0], bytes[1], bytes[2], bytes[3]};
    return true;
}

bool write_zone_byte(std::uint32_t zone, ZoneByte which, std::uint8_t value) {
    const auto offset = static_cast<std::size_t>(which);
    if (!by_mailbox()) return ec::write_hw_ram(address(zone, offset), value);
    std::array<std::uint8_t, ZONE_BYTES> bytes{};
    if (!read_zone(zone, bytes)) return false;
    bytes[offset] = value;
    unsigned count = 0;
    return ec::ECLib_write_thermalpro(static_cast<std::uint8_t>(zone), bytes, count);
}

bool EC_ThermalProtectionSetConfig(std::uint32_t zone, const TaviThermalProtectionConfig* zones) {
    const TaviThermalProtectionConfig& wanted = zones[zone];
    // The zone watches nothing while its temperatures change.
    return write_zone_byte(zone, ZoneByte::Source, 0) &&
           write_zone_byte(zone, ZoneByte::SendTemperature,
                           low_byte(wanted.dwSendEventTemperature)) &&
           write_zone_byte(zone, ZoneByte::ClearTemperature,
                           low_byte(wanted.dwClearEventTemperature)) &&
           write_zone_byte(zone, ZoneByte::EventType, low_byte(wanted.dwEventType)) &&
           write_zone_byte(zone, ZoneByte::Source, low_byte(wanted.dwSource)) &&
           ec::ECLib_Write_EEPROM_Control(COMMIT_THERMAL_SETTINGS);
}

}  // namespace boardlib::thermal
