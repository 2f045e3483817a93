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

namespace {

using ZoneBytes = std::array<std::uint8_t, ZONE_BYTES>;

// The fields in the order a set writes them, the source last, so that the zone watches again
// only once its temperatures and event type are whole.
constexpr ZoneByte kFieldsBeforeSource[] = {ZoneByte::SendTemperature, ZoneByte::ClearTemperature,
                                            ZoneByte::EventType};

bool write_fields_then_source(std::uint32_t zone, const ZoneBytes& bytes) {
    for (const ZoneByte field : kFieldsBeforeSource) {
        if (!write_zone_byte(zone, field, bytes[static_cast<std::size_t>(field)])) return false;
    }
    return write_zone_byte(zone, ZoneByte::Source, bytes[0]);
}

bool zone_reads(std::uint32_t zone, const ZoneBytes& expected) {
    ZoneBytes now{};
    return read_zone(zone, now) && now == expected;
}

// Writes back what a failed set changed: each field written again, the source last, every one
// tried even when one fails.
void restore_zone(std::uint32_t zone, const ZoneBytes& before) {
    for (const ZoneByte field : kFieldsBeforeSource) {
        write_zone_byte(zone, field, before[static_cast<std::size_t>(field)]);
    }
    write_zone_byte(zone, ZoneByte::Source, before[0]);
}

bool commit_zones() {
    return ec::ECLib_Write_EEPROM_Control(COMMIT_THERMAL_SETTINGS);
}

}  // namespace

core::ChangeOutcome EC_ThermalProtectionSetConfig(std::uint32_t zone,
                                                  const TaviThermalProtectionConfig* zones) {
    const TaviThermalProtectionConfig& wanted = zones[zone];
    // What the zone holds now, so that a set that fails part-way can put it back: a zone left
    // with its source off would watch nothing.
    ZoneBytes before{};
    if (!read_zone(zone, before)) return core::ChangeOutcome::FailedAsBefore;
    const ZoneBytes after{low_byte(wanted.dwSource), low_byte(wanted.dwEventType),
                          low_byte(wanted.dwSendEventTemperature),
                          low_byte(wanted.dwClearEventTemperature)};
    // The zone watches nothing while its temperatures change. It is committed once it reads as
    // meant: a write the controller took without carrying it out shows there.
    bool may_be_stored = false;
    if (write_zone_byte(zone, ZoneByte::Source, 0) && write_fields_then_source(zone, after) &&
        zone_reads(zone, after)) {
        const auto commit = ec::commit_settings(COMMIT_THERMAL_SETTINGS);
        if (commit == ec::CommitResult::Taken) return core::ChangeOutcome::Done;
        may_be_stored = commit == ec::CommitResult::Unknown;
    }
    return core::put_back([&] { restore_zone(zone, before); },
                          [&] { return zone_reads(zone, before); }, may_be_stored, commit_zones);
}

}  // namespace boardlib::thermal
