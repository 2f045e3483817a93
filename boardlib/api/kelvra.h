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

#ifdef __cplusplus
}
#endif

#endif
