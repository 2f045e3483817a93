#include "boardlib/gpio/gpio_ids.h"

#include "boardlib/core/library_state.h"

namespace boardlib::gpio {

bool pin_present(std::uint32_t pin) {
    return pin < GPIO_PIN_COUNT && core::device_present(device_id_of_pin(pin));
}

std::uint32_t pin_count() {
    std::uint32_t count = 0;
    for (std::uint32_t pin = 0; pin < GPIO_PIN_COUNT; ++pin) count += pin_present(pin) ? 1 : 0;
    return count;
}

std::optional<std::uint8_t> hardware_pin(std::uint32_t pin) {
    if (pin >= GPIO_PIN_COUNT) return std::nullopt;
    return core::pin_of_device(device_id_of_pin(pin));
}

}  // namespace boardlib::gpio
