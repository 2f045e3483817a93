#pragma once
// The texts of EApiBoardGetStringA by id: 0 manufacturer, 1 platform name, 2 board revision,
// 3 serial number, 4 BIOS version, 5 hardware revision, 6 platform type.

#include <cstdint>
#include <optional>
#include <string>

namespace boardlib::boardinfo {

inline constexpr std::uint32_t BOARD_STRING_LAST_ID = 6;

// The text of an id into `text`: EAPI_STATUS_SUCCESS; EAPI_STATUS_UNSUPPORTED for an id above
// 6; EAPI_STATUS_ERROR, `text` untouched, for a text of the board-information block whose
// bytes the EEPROM did not give. The platform name falls back to "unknow" and the BIOS version
// (at most 15 characters) to "X000" when the driver gives no word.
std::uint32_t board_string(std::uint32_t id, std::string& text);

}  // namespace boardlib::boardinfo
