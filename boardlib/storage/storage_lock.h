#pragma once
// The storage area's lock: a marker with a key, which the area's read and write do not consult.
// Each operation answers an EAPI status and checks every write it makes.

#include <cstdint>
#include <span>

namespace boardlib::storage {

// 0 when locked; EAPI_STATUS_ERROR when not locked or the configuration cannot be read.
std::uint32_t storage_is_locked();
// Stores the key's secure string and sets the flag. EAPI_STATUS_ERROR when already locked, when
// a write fails or when the lock does not read as set afterwards.
std::uint32_t storage_lock(std::span<const std::uint8_t> key);
// Clears the flag (and the secure string) when the key is right, or when no key was ever
// stored. EAPI_STATUS_ERROR when not locked, the secure string cannot be read, the key is
// wrong, a write fails or the area does not read as unlocked afterwards.
std::uint32_t storage_unlock(std::span<const std::uint8_t> key);

}  // namespace boardlib::storage
