#pragma once
// The values of EApiBoardGetValue by id: the board-information block's counters and versions,
// the library, driver and firmware versions, and the hardware monitor's sensors.

#include <cstdint>

namespace boardlib::boardinfo {

// The value of an id into `value`; false for an id outside the table.
bool board_value(std::uint32_t id, std::uint32_t& value);

}  // namespace boardlib::boardinfo
