#include "boardlib/gpio/gpio_ids.h"

#include "boardlib/core/library_state.h"

namespace boardlib::gpio {

namespace {

std::uint8_t item_of_pin(std::uint32_t pin) {
    const auto& record = core::state().pec_ctrl;
    if (!record || pin >= GPIO_PIN_COUNT) return core::EC_NO_ITEM;
    return record->item_of(device_id_of_pin(pin));
}

}  // namespace

bool pin_present(std::uint32_t pin) {
    return item_of_pin(pin) != core::EC_NO_ITEM;
}

std::uint32_t pin_count() {
    std::uint32_t count = 0;
    for (std::uint32_t pin = 0; pin < GPIO_PIN_COUNT; ++pin) count += pin_present(pin) ? 1 : 0;
    return count;
}

std::optional<std::uint8_t> hardware_pin(std::uint32_t pin) {
    const std::uint8_t item = item_of_pin(pin);
    if (item >= core::EC_ITEM_COUNT) return std::nullopt;
    return core::state().pec_ctrl->item_pin[item];
}

}  // namespace boardlib::gpio
