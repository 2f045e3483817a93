#include "boardlib/boardinfo/board_values.h"

#include "boardlib/boardinfo/board_info.h"
#include "boardlib/boardinfo/board_version.h"
#include "boardlib/core/library_state.h"
#include "boardlib/core/status.h"
#include "boardlib/hwmon/sensors.h"

namespace boardlib::boardinfo {

namespace {

using core::EAPI_STATUS_ERROR;
using core::EAPI_STATUS_SUCCESS;

enum class Order { BigEndian, LittleEndian };

// A 32-bit field of the board-information block; an error when a byte of it is a stand-in
// for one the EEPROM did not give, which is never handed on as data.
std::uint32_t block_field(std::size_t offset, Order order, std::uint32_t& value) {
    if (!board_info_bytes_read(offset, 4)) return EAPI_STATUS_ERROR;
    const auto& b = core::state().board_info_block;
    std::uint32_t field = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t at = order == Order::BigEndian ? offset + i : offset + 3 - i;
        field = field << 8 | b[at];
    }
    value = field;
    return EAPI_STATUS_SUCCESS;
}

}  // namespace

std::uint32_t board_value(std::uint32_t id, std::uint32_t& value) {
    switch (id) {
        case 0:
            return block_field(0x54, Order::LittleEndian,
                               value);  // the EAPI version the board implements
        case 1:
            return block_field(0x00, Order::BigEndian, value);  // boot counter
        case 2:
            return block_field(0x04, Order::BigEndian, value);  // running-time meter
        case 3:
            return block_field(0x58, Order::LittleEndian, value);  // PnP id
        case 4:
            return block_field(0x5C, Order::LittleEndian, value);  // platform revision
        case 0x10000:
            value = pack_version(ECBoardGetDrvVersion());
            return EAPI_STATUS_SUCCESS;
        case 0x10001:
            value = pack_version(ECBoardGetLibVersion());
            return EAPI_STATUS_SUCCESS;
        case 0x10002:
            return BoardFirmwareVersionVal(value) ? EAPI_STATUS_SUCCESS : EAPI_STATUS_ERROR;
        default:
            return hwmon::sensor_value(id, value);
    }
}

}  // namespace boardlib::boardinfo
