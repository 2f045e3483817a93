#include "boardlib/boardinfo/board_info.h"

#include <algorithm>
#include <array>

#include "boardlib/core/library_state.h"
#include "boardlib/ec/eeprom_bytes.h"
#include "boardlib/ec/eeprom_pages.h"
#include "boardlib/ec/ram_spaces.h"

namespace boardlib::boardinfo {

bool BoardFirmwareVersionVal(std::uint32_t& value) {
    constexpr std::array<std::uint8_t, 4> addresses{0xF8, 0xF9, 0xFE, 0xFF};
    std::uint32_t version = 0;
    for (const auto address : addresses) version = (version << 8) | ec::ECLib_ACPIRAMRead(address);
    value = version;
    return true;
}

bool ECBoardGetInfoA() {
    auto& s = core::state();
    auto& block = s.board_info_block;
    block.fill(0);
    if (s.dynamic_table == 1) {
        std::array<std::uint8_t, 256> page{};
        page[0] = 0xFF;
        const bool read = ec::ECLib_EEPROM_ReadPage(0, page);
        std::copy_n(page.begin(), block.size(), block.begin());
        return read;
    }
    bool all_read = true;
    std::uint8_t last_good = 0xFF;
    for (std::size_t address = 0; address < block.size(); ++address) {
        std::uint8_t value = 0;
        if (ec::EC_Read_EEPROM_Data(static_cast<std::uint8_t>(address), value)) {
            last_good = value;
        } else {
            all_read = false;
        }
        block[address] = last_good;
    }
    return all_read;
}

}  // namespace boardlib::boardinfo
