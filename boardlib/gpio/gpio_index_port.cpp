#include "boardlib/gpio/gpio_index_port.h"

#include "boardlib/ec/index_port.h"

namespace boardlib::gpio {

using ec::ECLib_AssignIndex;
using ec::ECLib_Read_Byte;
using ec::ECLib_Write_Byte;

namespace {

bool select_pin(std::uint8_t hardware_pin) {
    return ECLib_AssignIndex(hardware_pin, ec::CMD_GPIO_SELECT);
}

}  // namespace

bool TaviEC_GPIO_GetDirection(std::uint8_t hardware_pin, std::uint8_t& direction) {
    if (!select_pin(hardware_pin)) return false;
    std::uint8_t byte = 0xFF;
    if (!ECLib_Read_Byte(ec::CMD_GPIO_READ_DIRECTION, byte) || byte == 0xFF) return false;
    switch (byte & 0xC0) {
        case DIRECTION_OUTPUT_BITS:
            direction = 0;
            return true;
        case DIRECTION_INPUT_BITS:
            direction = 1;
            return true;
        default:
            return false;
    }
}

bool TaviEC_GPIO_SetDirection(std::uint8_t hardware_pin, std::uint32_t direction) {
    if (direction > 1) return false;
    // Bit 0 of the byte sent carries the direction the pin had (0 when it could not be read).
    std::uint8_t byte = 0;
    TaviEC_GPIO_GetDirection(hardware_pin, byte);
    if (!select_pin(hardware_pin)) return false;
    byte |= direction == 1 ? DIRECTION_INPUT_BITS : DIRECTION_OUTPUT_BITS;
    if (!ECLib_Write_Byte(ec::CMD_GPIO_WRITE_DIRECTION, byte)) return false;
    ec::read_and_drop_answer();
    return true;
}

bool TaviEC_GPIORead(std::uint8_t hardware_pin, std::uint8_t& level) {
    if (!select_pin(hardware_pin)) return false;
    std::uint8_t byte = 0xFF;
    if (!ECLib_Read_Byte(ec::CMD_GPIO_READ_LEVEL, byte) || byte == 0xFF) return false;
    level = byte;
    return true;
}

bool TaviEC_GPIOWrite(std::uint8_t hardware_pin, std::uint8_t level) {
    if (!select_pin(hardware_pin)) return false;
    if (!ECLib_Write_Byte(ec::CMD_GPIO_WRITE_LEVEL, level)) return false;
    ec::read_and_drop_answer();
    return true;
}

}  // namespace boardlib::gpio
