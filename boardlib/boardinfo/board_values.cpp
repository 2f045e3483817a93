#include "boardlib/boardinfo/board_values.h"

#include "boardlib/boardinfo/board_info.h"
#include "boardlib/boardinfo/board_version.h"
#include "boardlib/core/library_state.h"
#include "boardlib/hwmon/sensors.h"

namespace boardlib::boardinfo {

namespace {

std::uint32_t block_big_endian(std::size_t offset) {
    const auto& b = core::state().board_info_block;
    return std::uint32_t{b[offset]} << 24 | std::uint32_t{b[offset + 1]} << 16 |
           std::uint32_t{b[offset + 2]} << 8 | b[offset + 3];
}

std::uint32_t block_little_endian(std::size_t offset) {
    const auto& b = core::state().board_info_block;
    return std::uint32_t{b[offset + 3]} << 24 | std::uint32_t{b[offset + 2]} << 16 |
           std::uint32_t{b[offset + 1]} << 8 | b[offset];
}

}  // namespace

bool board_value(std::uint32_t id, std::uint32_t& value) {
    switch (id) {
        case 0:
            value = block_little_endian(0x54);  // EAPI specification version
            return true;
        case 1:
            value = block_big_endian(0x00);  // boot counter
            return true;
        case 2:
            value = block_big_endian(0x04);  // running-time meter
            return true;
        case 3:
            value = block_little_endian(0x58);  // PnP id
            return true;
        case 4:
            value = block_little_endian(0x5C);  // platform revision
            return true;
        case 0x10000:
            value = pack_version(ECBoardGetDrvVersion());
            return true;
        case 0x10001:
            value = pack_version(ECBoardGetLibVersion());
            return true;
        case 0x10002:
            return BoardFirmwareVersionVal(value);
        default:
            return hwmon::sensor_value(id, value);
    }
}

}  // namespace boardlib::boardinfo
