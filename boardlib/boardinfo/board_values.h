#pragma once
// The values of EApiBoardGetValue by id: the board-information block's counters and versions,
// the library, driver and firmware versions, and the hardware monitor's sensors.

#include <cstdint>

namespace boardlib::boardinfo {

// The value of an id into `value`: EAPI_STATUS_SUCCESS; EAPI_STATUS_UNSUPPORTED for an id
// outside the table; EAPI_STATUS_ERROR, `value` untouched, for a value of the
// board-information block whose bytes the EEPROM did not give, and for a firmware version or
// sensor reading whose controller access failed.
std::uint32_t board_value(std::uint32_t id, std::uint32_t& value);

}  // namespace boardlib::boardinfo
