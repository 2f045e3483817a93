// The storage exports: the EAPI user storage area and the vendor lock.

#include <span>

#include "boardlib/api/kelvra.h"
#include "boardlib/core/export_frame.h"
#include "boardlib/storage/secure_string.h"
#include "boardlib/storage/storage_area.h"
#include "boardlib/storage/storage_lock.h"

using namespace boardlib::core;
using namespace boardlib::storage;

// Either pointer may be null, and then only the other value is filled in; with both null there is
// nothing to answer, and the call is refused before the id is looked at.
extern "C" uint32_t EApiStorageCap(uint32_t id, uint32_t* size, uint32_t* block_length) {
    return run_export([&]() -> uint32_t {
        if (size == nullptr && block_length == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        if (id != STORAGE_ID_STD) return EAPI_STATUS_UNSUPPORTED;
        if (size != nullptr) *size = STORAGE_SIZE;
        if (block_length != nullptr) *block_length = STORAGE_BLOCK_LENGTH;
        return EAPI_STATUS_SUCCESS;
    });
}

extern "C" uint32_t EApiStorageAreaRead(uint32_t id, uint32_t offset, void* buffer,
                                        uint32_t buffer_length, uint32_t byte_count) {
    return run_export([&]() -> uint32_t {
        if (buffer == nullptr || byte_count == 0 || buffer_length == 0) {
            return EAPI_STATUS_INVALID_PARAMETER;
        }
        // The first check that fails decides the status: offset 60 with 8 bytes ends at 68 and is
        // an invalid block length, even if the buffer is also too short or the id unknown.
        if (!within_area(offset, byte_count)) return EAPI_STATUS_INVALID_BLOCK_LENGTH;
        // A short buffer gets no partial data; the EEPROM is not read at all.
        if (byte_count > buffer_length) return EAPI_STATUS_MORE_DATA;
        if (id != STORAGE_ID_STD) return EAPI_STATUS_UNSUPPORTED;
        const std::span<std::uint8_t> bytes(static_cast<std::uint8_t*>(buffer), byte_count);
        // On a read error the buffer keeps its old contents, as the bytes are staged before they
        // are copied.
        return TaviECStorageAreaRead(offset, bytes) ? EAPI_STATUS_SUCCESS : EAPI_STATUS_READ_ERROR;
    });
}

// There is no buffer length to compare with, so the caller must supply at least byte_count
// readable bytes.
extern "C" uint32_t EApiStorageAreaWrite(uint32_t id, uint32_t offset, const void* buffer,
                                         uint32_t byte_count) {
    return run_export([&]() -> uint32_t {
        if (buffer == nullptr || byte_count == 0) return EAPI_STATUS_INVALID_PARAMETER;
        if (!within_area(offset, byte_count)) return EAPI_STATUS_INVALID_BLOCK_LENGTH;
        if (id != STORAGE_ID_STD) return EAPI_STATUS_UNSUPPORTED;
        const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(buffer),
                                                  byte_count);
        // After a write error, part of the range may already hold the new bytes.
        return TaviECStorageAreaWrite(offset, bytes) ? EAPI_STATUS_SUCCESS
                                                     : EAPI_STATUS_WRITE_ERROR;
    });
}

// The answer is the status itself: success means locked, while an error means either unlocked or
// unreadable. Both arguments are ignored.
extern "C" uint32_t TaviStorageAreaIsLocked(uint32_t, uint32_t) {
    return run_export([]() -> uint32_t { return storage_is_locked(); });
}

extern "C" uint32_t TaviStorageAreaLock(uint32_t, uint32_t, const uint8_t* key,
                                        uint32_t key_length) {
    return run_export([&]() -> uint32_t {
        // A non-null pointer with length 0 passes and locks under the empty key, whose stored form
        // is eight zeros.
        if (key == nullptr || key_length > KEY_MAX_LENGTH) return EAPI_STATUS_INVALID_PARAMETER;
        return storage_lock(std::span<const std::uint8_t>(key, key_length));
    });
}

extern "C" uint32_t TaviStorageAreaUnlock(uint32_t, uint32_t, const uint8_t* key,
                                          uint32_t key_length) {
    return run_export([&]() -> uint32_t {
        // Longer keys must be refused here because secure_string_of cuts at 8 bytes, so a 9-byte
        // key would compare equal on its first 8.
        if (key_length > KEY_MAX_LENGTH) return EAPI_STATUS_INVALID_PARAMETER;
        if (key == nullptr && key_length > 0) return EAPI_STATUS_INVALID_PARAMETER;
        // A null key of length 0 is the empty key.
        if (key == nullptr) return storage_unlock({});
        return storage_unlock(std::span<const std::uint8_t>(key, key_length));
    });
}
