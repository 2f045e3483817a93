// The EAPI GPIO exports: ids 0 to 7 (single pins) and 0x10000 (bank 0).

#include "boardlib/api/kelvra.h"
#include "boardlib/core/export_frame.h"
#include "boardlib/gpio/gpio_access.h"
#include "boardlib/gpio/gpio_ids.h"

using namespace boardlib::core;
using namespace boardlib::gpio;

namespace {

bool supported_id(uint32_t id) {
    return id < GPIO_PIN_COUNT || id == GPIO_BANK_0;
}

uint32_t get_export(Quantity quantity, uint32_t id, uint32_t mask, uint32_t* out) {
    return run_export(
        [&]() -> uint32_t {
            if (mask == 0 || out == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
            if (!supported_id(id)) return EAPI_STATUS_UNSUPPORTED;
            std::uint32_t value = 0;
            const uint32_t status = get_masked(quantity, id, mask, value);
            if (status == EAPI_STATUS_SUCCESS) *out = value;
            return status;
        },
        MutexWait::Bounded);
}

uint32_t set_export(Quantity quantity, uint32_t id, uint32_t mask, uint32_t value) {
    return run_export(
        [&]() -> uint32_t {
            if (mask == 0) return EAPI_STATUS_INVALID_PARAMETER;
            if (!supported_id(id)) return EAPI_STATUS_UNSUPPORTED;
            return set_masked(quantity, id, mask, value);
        },
        MutexWait::Bounded);
}

}  // namespace

extern "C" uint32_t EApiGPIOGetCount(uint32_t* count) {
    return run_export(
        [&]() -> uint32_t {
            if (count == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
            *count = pin_count();
            return EAPI_STATUS_SUCCESS;
        },
        MutexWait::Bounded);
}

extern "C" uint32_t EApiGPIOGetDirectionCaps(uint32_t id, uint32_t* inputs, uint32_t* outputs) {
    return run_export(
        [&]() -> uint32_t {
            if (inputs == nullptr || outputs == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
            if (id < GPIO_PIN_COUNT) {
                const uint32_t present = pin_present(id) ? 1 : 0;
                *inputs = present;
                *outputs = present;
                return EAPI_STATUS_SUCCESS;
            }
            if (id == GPIO_BANK_0) {
                if (pin_count() != GPIO_PIN_COUNT) return EAPI_STATUS_ERROR;
                *inputs = GPIO_PIN_COUNT;
                *outputs = GPIO_PIN_COUNT;
                return EAPI_STATUS_SUCCESS;
            }
            if (id == GPIO_BANK_1 || id == GPIO_BANK_2) return EAPI_STATUS_ERROR;
            return EAPI_STATUS_UNSUPPORTED;
        },
        MutexWait::Bounded);
}

extern "C" uint32_t EApiGPIOGetDirection(uint32_t id, uint32_t bit_mask, uint32_t* direction) {
    return get_export(Quantity::Direction, id, bit_mask, direction);
}

extern "C" uint32_t EApiGPIOSetDirection(uint32_t id, uint32_t bit_mask, uint32_t direction) {
    return set_export(Quantity::Direction, id, bit_mask, direction);
}

extern "C" uint32_t EApiGPIOGetLevel(uint32_t id, uint32_t bit_mask, uint32_t* level) {
    return get_export(Quantity::Level, id, bit_mask, level);
}

extern "C" uint32_t EApiGPIOSetLevel(uint32_t id, uint32_t bit_mask, uint32_t level) {
    return set_export(Quantity::Level, id, bit_mask, level);
}
