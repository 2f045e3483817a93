#include "boardlib/storage/storage_lock.h"

#include "boardlib/core/status.h"
#include "boardlib/driver/driver_access.h"
#include "boardlib/storage/board_config.h"
#include "boardlib/storage/secure_string.h"

namespace boardlib::storage {

using core::EAPI_STATUS_ERROR;
using core::EAPI_STATUS_SUCCESS;

namespace {

constexpr std::uint8_t kFlagLocked = 0xFF;
constexpr std::uint8_t kFlagUnlocked = 0x00;

// Clears the flag and succeeds only when the area then reads as unlocked.
std::uint32_t clear_flag() {
    if (!EC_SetSecurityLockUnLockFlag(kFlagUnlocked)) return EAPI_STATUS_ERROR;
    return lock_state() == false ? EAPI_STATUS_SUCCESS : EAPI_STATUS_ERROR;
}

}  // namespace

std::uint32_t storage_is_locked() {
    return lock_state() == true ? EAPI_STATUS_SUCCESS : EAPI_STATUS_ERROR;
}

std::uint32_t storage_lock(std::span<const std::uint8_t> key) {
    // Only an area that reads as unlocked takes a key: one whose flag cannot be read may be
    // locked, and its key belongs to someone else.
    if (lock_state() != false) return EAPI_STATUS_ERROR;
    driver::pause_ms(1);
    if (!EC_SetSecurityString(secure_string_of(key))) return EAPI_STATUS_ERROR;
    if (!EC_SetSecurityLockUnLockFlag(kFlagLocked)) return EAPI_STATUS_ERROR;
    return lock_state() == true ? EAPI_STATUS_SUCCESS : EAPI_STATUS_ERROR;
}

std::uint32_t storage_unlock(std::span<const std::uint8_t> key) {
    if (lock_state() != true) return EAPI_STATUS_ERROR;
    driver::pause_ms(1);
    SecureString stored{};
    if (!EC_GetSecurityString(stored)) return EAPI_STATUS_ERROR;
    if (EC_IsKeyEmpty(stored)) return clear_flag();
    if (secure_string_of(key) != stored) return EAPI_STATUS_ERROR;
    // The flag goes first. Should its write fail, the key is still whole and still opens the
    // area; should clearing the key then fail part-way, the area is already open. The other
    // order would leave, after a failure in the middle, a flagged area under a partly cleared
    // key that no key matches, or under eight zeros that the empty key matches.
    if (clear_flag() != EAPI_STATUS_SUCCESS) return EAPI_STATUS_ERROR;
    return EC_SetSecurityString(SecureString{}) ? EAPI_STATUS_SUCCESS : EAPI_STATUS_ERROR;
}

}  // namespace boardlib::storage
