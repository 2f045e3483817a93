#include "boardlib/gpio/gpio_access.h"

#include "boardlib/core/library_state.h"
#include "boardlib/core/status.h"
#include "boardlib/gpio/gpio_ids.h"
#include "boardlib/gpio/gpio_index_port.h"
#include "boardlib/gpio/gpio_mailbox.h"

namespace boardlib::gpio {

using namespace core;

namespace {

constexpr std::uint32_t merge(std::uint32_t current, std::uint32_t mask, std::uint32_t value) {
    return ((current & ~mask) | (value & mask)) & 0xFF;
}

// ---- index port: one pin at a time, by hardware pin ----

bool read_pin(Quantity quantity, std::uint32_t pin, std::uint8_t& byte) {
    const auto hardware = hardware_pin(pin);
    if (!hardware) return false;  // no item: never selected with a made-up pin number
    return quantity == Quantity::Direction ? TaviEC_GPIO_GetDirection(*hardware, byte)
                                           : TaviEC_GPIORead(*hardware, byte);
}

bool write_pin(Quantity quantity, std::uint32_t pin, std::uint8_t bit) {
    const auto hardware = hardware_pin(pin);
    if (!hardware) return false;
    return quantity == Quantity::Direction ? TaviEC_GPIO_SetDirection(*hardware, bit)
                                           : TaviEC_GPIOWrite(*hardware, bit);
}

// How a bank operation on the index port went: a present pin that failed is an error; a pin
// inside the mask that the board does not have is reported once the present pins are done.
// Absent pins outside the mask do not matter.
struct BankOutcome {
    bool failed = false;
    bool absent_in_mask = false;
    std::uint32_t read = 0;  // bit n: pin n was read

    std::uint32_t status() const {
        if (failed) return EAPI_STATUS_ERROR;
        return absent_in_mask ? EAPI_STATUS_NOT_FOUND : EAPI_STATUS_SUCCESS;
    }
};

// Reads bit 0 (or, for `whole_byte`, the whole byte) of every present pin into bit n.
std::uint32_t read_bank(Quantity quantity, std::uint32_t mask, bool whole_byte,
                        BankOutcome& outcome) {
    std::uint32_t result = 0;
    for (std::uint32_t pin = 0; pin < GPIO_PIN_COUNT; ++pin) {
        if (!pin_present(pin)) {
            if ((mask >> pin) & 1) outcome.absent_in_mask = true;
            continue;
        }
        std::uint8_t byte = 0;
        if (read_pin(quantity, pin, byte)) {
            outcome.read |= 1u << pin;
        } else {
            outcome.failed = true;
        }
        result |= std::uint32_t{whole_byte ? byte : static_cast<std::uint8_t>(byte & 1u)} << pin;
    }
    return result;
}

std::uint32_t index_get(Quantity quantity, std::uint32_t id, std::uint32_t mask,
                        std::uint32_t& value) {
    if (id != GPIO_BANK_0) {
        if (!pin_present(id)) return EAPI_STATUS_NOT_FOUND;
        std::uint8_t byte = 0;
        if (!read_pin(quantity, id, byte)) return EAPI_STATUS_ERROR;
        value = byte & mask & 1;
        return EAPI_STATUS_SUCCESS;
    }
    BankOutcome outcome;
    const std::uint32_t result = read_bank(quantity, mask, true, outcome);
    if (outcome.status() == EAPI_STATUS_SUCCESS) value = result & mask & 0xFF;
    return outcome.status();
}

std::uint32_t index_set(Quantity quantity, std::uint32_t id, std::uint32_t mask,
                        std::uint32_t value) {
    if (id != GPIO_BANK_0) {
        if (!pin_present(id)) return EAPI_STATUS_NOT_FOUND;
        const auto bit = static_cast<std::uint8_t>(mask & value & 1);
        return write_pin(quantity, id, bit) ? EAPI_STATUS_SUCCESS : EAPI_STATUS_ERROR;
    }
    // Read-modify-write of the whole bank: every present pin is read, then every present pin
    // is written, and a pin that fails does not stop the others. A pin outside the mask whose
    // state could not be read is left alone: it would be written with a made-up state.
    BankOutcome outcome;
    const std::uint32_t current = read_bank(quantity, mask, false, outcome);
    const std::uint32_t wanted = merge(current, mask, value);
    for (std::uint32_t pin = 0; pin < GPIO_PIN_COUNT; ++pin) {
        if (!pin_present(pin)) continue;
        if (((mask | outcome.read) >> pin & 1) == 0) continue;
        const auto bit = static_cast<std::uint8_t>((wanted >> pin) & 1);
        if (!write_pin(quantity, pin, bit)) outcome.failed = true;
    }
    return outcome.status();
}

// ---- mailbox: one request for a pin or the bank, by device id ----

std::uint8_t device_id_of(std::uint32_t id) {
    return id == GPIO_BANK_0 ? GPIO_BANK_DEVICE_ID : device_id_of_pin(id);
}

bool mailbox_read(Quantity quantity, std::uint8_t device_id, std::uint8_t& byte) {
    return quantity == Quantity::Direction ? TaviEC_GPIO_GetDirection_By_Mailbox(device_id, byte)
                                           : TaviEC_GPIO_Read_By_Mailbox(device_id, byte);
}

bool mailbox_write(Quantity quantity, std::uint8_t device_id, std::uint8_t byte) {
    return quantity == Quantity::Direction ? TaviEC_GPIO_SetDirection_By_Mailbox(byte, device_id)
                                           : TaviEC_GPIO_Write_By_Mailbox(byte, device_id);
}

std::uint32_t mailbox_get(Quantity quantity, std::uint32_t id, std::uint32_t mask,
                          std::uint32_t& value) {
    std::uint8_t byte = 0;
    if (!mailbox_read(quantity, device_id_of(id), byte)) return EAPI_STATUS_ERROR;
    if (id == GPIO_BANK_0) {
        value = byte & mask;
        return EAPI_STATUS_SUCCESS;
    }
    if (quantity == Quantity::Level) {
        value = byte & mask & 1;
        return EAPI_STATUS_SUCCESS;
    }
    switch (byte & 0xC0) {
        case DIRECTION_INPUT_BITS:
            value = mask & 1;
            return EAPI_STATUS_SUCCESS;
        case DIRECTION_OUTPUT_BITS:
            value = 0;
            return EAPI_STATUS_SUCCESS;
        default:
            return EAPI_STATUS_NOT_FOUND;
    }
}

std::uint32_t mailbox_set(Quantity quantity, std::uint32_t id, std::uint32_t mask,
                          std::uint32_t value) {
    const std::uint8_t device_id = device_id_of(id);
    std::uint8_t byte = 0;
    if (id == GPIO_BANK_0) {
        if (!mailbox_read(quantity, device_id, byte)) return EAPI_STATUS_ERROR;
        byte = static_cast<std::uint8_t>(merge(byte, mask, value));
    } else if (quantity == Quantity::Direction) {
        // The setting's other bits stay as they are.
        if (!mailbox_read(quantity, device_id, byte)) return EAPI_STATUS_ERROR;
        const bool input = (mask & value & 1) != 0;
        byte = static_cast<std::uint8_t>((byte & 0x3F) |
                                         (input ? DIRECTION_INPUT_BITS : DIRECTION_OUTPUT_BITS));
    } else {
        byte = static_cast<std::uint8_t>(mask & value & 1);
    }
    return mailbox_write(quantity, device_id, byte) ? EAPI_STATUS_SUCCESS : EAPI_STATUS_ERROR;
}

}  // namespace

std::uint32_t get_masked(Quantity quantity, std::uint32_t id, std::uint32_t mask,
                         std::uint32_t& value) {
    switch (state().chip_type) {
        case CHIP_TYPE_INDEX_PORT:
            return index_get(quantity, id, mask, value);
        case CHIP_TYPE_MAILBOX:
            return mailbox_get(quantity, id, mask, value);
        default:
            return EAPI_STATUS_ERROR;
    }
}

std::uint32_t set_masked(Quantity quantity, std::uint32_t id, std::uint32_t mask,
                         std::uint32_t value) {
    switch (state().chip_type) {
        case CHIP_TYPE_INDEX_PORT:
            return index_set(quantity, id, mask, value);
        case CHIP_TYPE_MAILBOX:
            return mailbox_set(quantity, id, mask, value);
        default:
            return EAPI_STATUS_ERROR;
    }
}

}  // namespace boardlib::gpio
