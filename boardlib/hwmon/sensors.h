#pragma once
// The hardware monitor's readings, taken afresh from the controller on every call: ACPI-RAM
// temperatures, converter voltages, fan speeds and the input current. A reading whose
// controller access fails gives no value (nullopt), never a made-up 0; a sensor the board does
// not have reads 0.

#include <cstdint>
#include <optional>

#include "boardlib/hwmon/sensor_ids.h"

namespace boardlib::hwmon {

// Whole degrees Celsius: ACPI-RAM byte 0x61 (CPU), 0x64 (chipset), 0x60 (system); a byte
// from 0x80 up reads as 0.
std::optional<std::int32_t> read_temperature(TemperatureSource source);

// One converter reading of a device in millivolts, times its factor; false (value untouched)
// when the device is absent or a controller request fails.
bool TaviEC_VoltageGetCurrent(std::uint8_t device_id, std::uint32_t& value);
// The first present device of the triple; 0 when none is present.
std::optional<std::uint32_t> read_voltage(const DeviceTriple& devices);

// Revolutions per minute of fan 0 to 2; 0 when the fan has no tachometer (index port), or its
// device is not on the board or its readings stay at 15000 and above three times (mailbox).
std::optional<std::uint32_t> TaviEC_FanSpeedGetCurrent(unsigned fan);

// Milliamperes from the current sensor's reply; 0 when the board has no current sensor or the
// reply's divisor is 0.
std::optional<std::uint32_t> TaviEC_GetCurrent();

// Fans whose device pair (0x20/0x21, 0x22/0x23, 0x24/0x25) has a present member.
std::uint32_t TaviEC_Fan_Count();

// The reading behind a sensor id of EApiBoardGetValue into `value`: EAPI_STATUS_SUCCESS;
// EAPI_STATUS_UNSUPPORTED for an id that is no sensor; EAPI_STATUS_ERROR, `value` untouched,
// when the controller access fails.
std::uint32_t sensor_value(std::uint32_t id, std::uint32_t& value);

// Whether the sensor of an id is present, into `present`: EAPI_STATUS_SUCCESS;
// EAPI_STATUS_UNSUPPORTED for an id that is neither a sensor nor a temperature id;
// EAPI_STATUS_ERROR, `present` untouched, when the thermal zone cannot be read.
std::uint32_t sensor_present(std::uint32_t id, bool& present);

}  // namespace boardlib::hwmon
