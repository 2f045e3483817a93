/*
 * Reads a firmware version from controller RAM and fills the board information block from EEPROM.
 * The block and a flag per byte live in core::state(), so ECBoardGetInfoA must run before
 * board_info_bytes_read can vouch for a range.
 */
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
    for (const auto address : addresses) {
        std::uint8_t byte = 0;
        if (!ec::read_acpi_ram(address, byte)) return false;
        // The first address ends in the top byte: 1, 2, 3, 4 give 0x01020304.
        version = (version << 8) | byte;
    }
    value = version;
    return true;
}

bool ECBoardGetInfoA() {
    auto& s = core::state();
    auto& block = s.board_info_block;
    auto& read = s.board_info_read;
    block.fill(0);
    read.fill(false);
    if (s.dynamic_table == 1) {
        std::array<std::uint8_t, 256> page{};
        page[0] = 0xFF;
        const bool page_read = ec::ECLib_EEPROM_ReadPage(0, page);
        std::copy_n(page.begin(), block.size(), block.begin());
        // One page read covers the block, so its result stands for every byte.
        read.fill(page_read);
        return page_read;
    }
    std::uint8_t last_good = 0xFF;
    for (std::size_t address = 0; address < block.size(); ++address) {
        std::uint8_t value = 0;
        read[address] = ec::EC_Read_EEPROM_Data(static_cast<std::uint8_t>(address), value);
        // A failed byte repeats the last good one: 0x12, failure, 0x34 stores 0x12, 0x12, 0x34.
        if (read[address]) last_good = value;
        block[address] = last_good;
    }
    return board_info_bytes_read(0, block.size());
}

bool board_info_bytes_read(std::size_t offset, std::size_t count) {
    const auto& read = core::state().board_info_read;
    // Subtracting after the offset check keeps a huge count from wrapping.
    if (offset > read.size() || count > read.size() - offset) return false;
    const auto first = read.begin() + static_cast<std::ptrdiff_t>(offset);
    return std::all_of(first, first + static_cast<std::ptrdiff_t>(count), [](bool b) { return b; });
}

}  // namespace boardlib::boardinfo
