#pragma once
// GPIO pins driven one at a time through index-port commands, addressed by hardware pin.

#include <cstdint>

namespace boardlib::gpio {

// Direction byte of command 0x1D/0x1E: bits 7-6 are 10 for input, 01 for output.
inline constexpr std::uint8_t DIRECTION_INPUT_BITS = 0x80;
inline constexpr std::uint8_t DIRECTION_OUTPUT_BITS = 0x40;

// Each returns true on success. A write succeeds only once the pin reads back as written.
bool TaviEC_GPIO_GetDirection(std::uint8_t hardware_pin, std::uint8_t& direction);
bool TaviEC_GPIO_SetDirection(std::uint8_t hardware_pin, std::uint32_t direction);
bool TaviEC_GPIORead(std::uint8_t hardware_pin, std::uint8_t& level);
bool TaviEC_GPIOWrite(std::uint8_t hardware_pin, std::uint8_t level);

}  // namespace boardlib::gpio
