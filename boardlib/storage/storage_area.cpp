/*
 * Maps offsets in the user area to EEPROM addresses and passes the transfers on.
 */
#include "boardlib/storage/storage_area.h"

#include "boardlib/driver/driver_access.h"
#include "boardlib/storage/board_eeprom.h"

namespace boardlib::storage {

namespace {

// Offset 63 gives 0xFF, but 64 would wrap to 0x00, outside the area; hence the range check
// beforehand.
std::uint8_t address_of(std::uint32_t offset) {
    return static_cast<std::uint8_t>(STORAGE_AREA_ADDRESS + offset);
}

}  // namespace

bool within_area(std::uint32_t offset, std::uint32_t count) {
    // In 32 bits, offset 0xFFFFFFFF plus 1 would be 0 and pass.
    return std::uint64_t{offset} + count <= STORAGE_BLOCK_LENGTH;
}

bool TaviECStorageAreaRead(std::uint32_t offset, std::span<std::uint8_t> bytes) {
    driver::pause_ms(1);
    return read_board_eeprom(address_of(offset), bytes);
}

bool TaviECStorageAreaWrite(std::uint32_t offset, std::span<const std::uint8_t> bytes) {
    return write_board_eeprom(address_of(offset), bytes);
}

}  // namespace boardlib::storage
