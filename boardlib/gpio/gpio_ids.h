#pragma once
// GPIO ids, device ids and the pins the controller reports.

#include <cstdint>
#include <optional>

namespace boardlib::gpio {

inline constexpr std::uint32_t GPIO_PIN_COUNT = 8;
inline constexpr std::uint32_t GPIO_BANK_0 = 0x10000;
inline constexpr std::uint32_t GPIO_BANK_1 = 0x10001;
inline constexpr std::uint32_t GPIO_BANK_2 = 0x10002;
inline constexpr std::uint8_t GPIO_FIRST_DEVICE_ID = 0x10;
inline constexpr std::uint8_t GPIO_BANK_DEVICE_ID = 0;

inline constexpr std::uint32_t GPIO_INPUT = 1;
inline constexpr std::uint32_t GPIO_OUTPUT = 0;

constexpr std::uint8_t device_id_of_pin(std::uint32_t pin) {
    return static_cast<std::uint8_t>(GPIO_FIRST_DEVICE_ID + pin);
}

// True when the controller's item map carries GPIO pin n (0 to 7).
bool pin_present(std::uint32_t pin);

// Number of GPIO pins in the item map.
std::uint32_t pin_count();

// The hardware pin of GPIO pin n, or nothing when the controller has no such item.
std::optional<std::uint8_t> hardware_pin(std::uint32_t pin);

}  // namespace boardlib::gpio
