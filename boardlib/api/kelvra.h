/* C interface of libKelvra.so: the exports a caller binds by name. Every result is a 32-bit
 * EAPI status code (0 on success) unless noted; all values are passed as 32-bit numbers and
 * every buffer belongs to the caller. */
#ifndef KELVRA_API_KELVRA_H
#define KELVRA_API_KELVRA_H

#include <stdint.h>

#if defined(KELVRA_BUILDING_LIBRARY)
#define KELVRA_EXPORT __attribute__((visibility("default")))
#else
#define KELVRA_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Library lifecycle. */
KELVRA_EXPORT uint32_t EApiLibInitialize(void);
KELVRA_EXPORT uint32_t EApiLibUnInitialize(void);

/* Raw controller ports: 1 success, 0 failure (0xFFFFF0FF for a null value pointer). */
KELVRA_EXPORT uint32_t EC_ReadIO(uint32_t port, uint32_t* value);
KELVRA_EXPORT uint32_t EC_WriteIO(uint32_t port, uint32_t value);

/* GPIO: ids 0 to 7 are the single pins, 0x10000 is bank 0 (bit n = pin n).
 * Direction 1 = input, 0 = output; level 1 = high, 0 = low. */
KELVRA_EXPORT uint32_t EApiGPIOGetCount(uint32_t* count);
KELVRA_EXPORT uint32_t EApiGPIOGetDirectionCaps(uint32_t id, uint32_t* inputs, uint32_t* outputs);
KELVRA_EXPORT uint32_t EApiGPIOGetDirection(uint32_t id, uint32_t bit_mask, uint32_t* direction);
KELVRA_EXPORT uint32_t EApiGPIOSetDirection(uint32_t id, uint32_t bit_mask, uint32_t direction);
KELVRA_EXPORT uint32_t EApiGPIOGetLevel(uint32_t id, uint32_t bit_mask, uint32_t* level);
KELVRA_EXPORT uint32_t EApiGPIOSetLevel(uint32_t id, uint32_t bit_mask, uint32_t level);

/* Board information. Texts: *length is the buffer's size in bytes on entry, the terminating
 * zero included; on success it becomes the size written (zero included). A text that does not
 * fit is cut to the buffer and 0xFFFFF9FF returned with *length set to the size it needs.
 * String ids 0 to 6; value ids as the EAPI defines them, the hardware monitor's included. */
KELVRA_EXPORT uint32_t EApiBoardGetStringA(uint32_t id, char* buffer, uint32_t* length);
KELVRA_EXPORT uint32_t EApiBoardGetValue(uint32_t id, uint32_t* value);

/* Platform name and BIOS version: 1 success, 0 failure; need no initialisation. With a null
 * buffer the length is stored; otherwise *length is the number of characters the buffer takes
 * besides the zero byte, and is not written back. */
KELVRA_EXPORT uint32_t TaviGetPlatformNameA(char* buffer, uint32_t* length);
KELVRA_EXPORT uint32_t TaviGetBIOSVersionA(char* buffer, uint32_t* length);

/* Hardware monitor: presence of a sensor id (1 or 0) and the number of fans. */
KELVRA_EXPORT uint32_t EApiHWMGetCaps(uint32_t id, uint32_t* present);
KELVRA_EXPORT uint32_t EApiHWMGetFanCount(uint32_t* count);

/* Storage: id 0, 64 addressable bytes (the size reported is 256). The lock is a marker with a
 * key of up to 8 bytes; the first two arguments of the lock functions are not used. */
KELVRA_EXPORT uint32_t EApiStorageCap(uint32_t id, uint32_t* size, uint32_t* block_length);
KELVRA_EXPORT uint32_t EApiStorageAreaRead(uint32_t id, uint32_t offset, void* buffer,
                                           uint32_t buffer_length, uint32_t byte_count);
KELVRA_EXPORT uint32_t EApiStorageAreaWrite(uint32_t id, uint32_t offset, const void* buffer,
                                            uint32_t byte_count);
KELVRA_EXPORT uint32_t TaviStorageAreaIsLocked(uint32_t unused_1, uint32_t unused_2);
KELVRA_EXPORT uint32_t TaviStorageAreaLock(uint32_t unused_1, uint32_t unused_2, const uint8_t* key,
                                           uint32_t key_length);
KELVRA_EXPORT uint32_t TaviStorageAreaUnlock(uint32_t unused_1, uint32_t unused_2,
                                             const uint8_t* key, uint32_t key_length);

#ifdef __cplusplus
}
#endif

#endif
