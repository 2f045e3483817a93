/*
 * Reads and writes runs of EEPROM bytes over the transport that dynamic_table selects for each
 * call. Reads gather into a local buffer and reach the caller only when whole. Writes alternate
 * with read-backs, page by page or byte by byte, so a mismatch stops the run at that piece, with
 * the earlier pieces already stored.
 */
#include "boardlib/storage/board_eeprom.h"

#include <algorithm>
#include <array>

#include "boardlib/core/library_state.h"
#include "boardlib/ec/eeprom_bytes.h"
#include "boardlib/ec/eeprom_pages.h"

namespace boardlib::storage {

namespace {

bool by_mailbox() {
    return core::state().dynamic_table == 1;
}

// The sum is cut to 8 bits, which gives the wrap: address 0xFE with i = 3 is 0x101 and becomes
// 0x01.
std::uint8_t at(std::uint8_t address, std::size_t i) {
    return static_cast<std::uint8_t>(address + i);
}

// The request always fills a 256-byte buffer, however few bytes are wanted; only the leading ones
// are copied out.
bool read_by_page(std::uint8_t address, std::span<std::uint8_t> bytes) {
    std::array<std::uint8_t, 256> page{};
    if (!ec::ECLib_EEPROM_ReadPage(address, page)) return false;
    std::copy_n(page.begin(), std::min(bytes.size(), page.size()), bytes.begin());
    return true;
}

}  // namespace

bool read_board_eeprom(std::uint8_t address, std::span<std::uint8_t> bytes) {
    // Read whole into a buffer of its own first, so that a failed read leaves the caller's bytes
    // as they were on either transport.
    std::array<std::uint8_t, 256> read{};
    const auto staged = std::span(read).first(std::min(bytes.size(), read.size()));
    if (by_mailbox()) {
        if (!read_by_page(address, staged)) return false;
    } else {
        for (std::size_t i = 0; i < staged.size(); ++i) {
            if (!ec::EC_Read_EEPROM_Data(at(address, i), staged[i])) return false;
        }
    }
    std::copy(staged.begin(), staged.end(), bytes.begin());
    return true;
}

bool write_board_eeprom(std::uint8_t address, std::span<const std::uint8_t> bytes) {
    if (by_mailbox()) {
        // With 32-byte pages, 70 bytes go out as 32, 32 and 6, each compared before the next is
        // sent.
        for (std::size_t done = 0; done < bytes.size(); done += ec::EEPROM_PAGE_WRITE_MAX) {
            const auto chunk = bytes.subspan(
                done, std::min<std::size_t>(ec::EEPROM_PAGE_WRITE_MAX, bytes.size() - done));
            if (ec::ECLib_EEPROM_WritePage(at(address, done), chunk) != 1) return false;
            std::array<std::uint8_t, ec::EEPROM_PAGE_WRITE_MAX> back{};
            const std::span<std::uint8_t> read_back(back.data(), chunk.size());
            if (!read_by_page(at(address, done), read_back)) return false;
            if (!std::equal(chunk.begin(), chunk.end(), read_back.begin())) return false;
        }
        return true;
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::uint8_t back = 0;
        if (!ec::EC_Write_EEPROM_Data(at(address, i), bytes[i])) return false;
        // The read must succeed as well as match: back starts at 0, so a failed read could
        // otherwise pass for a written 0.
        if (!ec::EC_Read_EEPROM_Data(at(address, i), back) || back != bytes[i]) return false;
    }
    return true;
}

}  // namespace boardlib::storage
