#pragma once
// The 64-byte user storage area: board EEPROM bytes 0xC0 to 0xFF.

#include <cstdint>
#include <span>

namespace boardlib::storage {

inline constexpr std::uint32_t STORAGE_ID_STD = 0;
inline constexpr std::uint32_t STORAGE_SIZE = 256;         // as the capabilities report it
inline constexpr std::uint32_t STORAGE_BLOCK_LENGTH = 64;  // what reads and writes may reach
inline constexpr std::uint8_t STORAGE_AREA_ADDRESS = 0xC0;

// Offset plus byte count within the 64 addressable bytes (the true sum, no wrap).
bool within_area(std::uint32_t offset, std::uint32_t count);

// Reads or writes from an offset of the area; the caller checked the range.
bool TaviECStorageAreaRead(std::uint32_t offset, std::span<std::uint8_t> bytes);
bool TaviECStorageAreaWrite(std::uint32_t offset, std::span<const std::uint8_t> bytes);

}  // namespace boardlib::storage
