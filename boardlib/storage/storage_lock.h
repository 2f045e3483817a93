#pragma once
// The storage area's lock: a marker with a key, which the area's read and write do not consult.
// Each operation answers an EAPI status and checks every write it makes.

#include <cstdint>
#include <span>

namespace boardlib::storage {

// 0 when locked; EAPI_STATUS_ERROR when not locked or the configuration cannot be read.
std::uint32_t storage_is_locked();
// Stores the key's secure string and sets the flag. EAPI_STATUS_ERROR, with nothing written,
// when the area does not read as unlocked (locked, or the flag cannot be read); also when a
// write fails or when the lock does not read as set afterwards.
std::uint32_t storage_lock(std::span<const std::uint8_t> key);
// Clears the flag, then the secure string, when the key is right, or the flag alone when no
// key was ever stored. EAPI_STATUS_ERROR when not locked, the secure string cannot be read,
// the key is wrong, a write fails or the area does not read as unlocked afterwards. A failure
// part-way never leaves the area flagged under a key other than the one it was locked with: a
// flag that was not cleared keeps the key whole, and a key that could not be cleared whole
// belongs to an area already open.
std::uint32_t storage_unlock(std::span<const std::uint8_t> key);

}  // namespace boardlib::storage
