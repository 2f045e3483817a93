#include "boardlib/gpio/gpio_index_port.h"

#include "boardlib/ec/index_port.h"

namespace boardlib::gpio {

using ec::ECLib_AssignIndex;
using ec::ECLib_Read_Byte;
using ec::ECLib_Write_Byte;

namespace {

constexpr std::uint8_t DIRECTION_BITS = 0xC0;

bool select_pin(std::uint8_t hardware_pin) {
    return ECLib_AssignIndex(hardware_pin, ec::CMD_GPIO_SELECT);
}

// A byte of the selected pin; 0xFF is the controller's "no such pin".
bool read_selected(std::uint8_t command, std::uint8_t& byte) {
    std::uint8_t read = 0xFF;
    if (!ECLib_Read_Byte(command, read) || read == 0xFF) return false;
    byte = read;
    return true;
}

// Writes a byte to the selected pin, then reads the pin back with `read_command`: the write is
// done only once `done` holds for what the pin reads. The acknowledge says nothing, since a
// controller that takes the command without carrying it out shows it only in the pin.
template <class Done>
bool write_selected(std::uint8_t write_command, std::uint8_t byte, std::uint8_t read_command,
                    Done&& done) {
    if (!ECLib_Write_Byte(write_command, byte)) return false;
    ec::read_and_drop_answer();
    std::uint8_t now = 0;
    return read_selected(read_command, now) && done(now);
}

}  // namespace

bool TaviEC_GPIO_GetDirection(std::uint8_t hardware_pin, std::uint8_t& direction) {
    std::uint8_t byte = 0;
    if (!select_pin(hardware_pin) || !read_selected(ec::CMD_GPIO_READ_DIRECTION, byte)) {
        return false;
    }
    switch (byte & DIRECTION_BITS) {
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
    const std::uint8_t wanted = direction == 1 ? DIRECTION_INPUT_BITS : DIRECTION_OUTPUT_BITS;
    byte |= wanted;
    return write_selected(ec::CMD_GPIO_WRITE_DIRECTION, byte, ec::CMD_GPIO_READ_DIRECTION,
                          [&](std::uint8_t now) { return (now & DIRECTION_BITS) == wanted; });
}

bool TaviEC_GPIORead(std::uint8_t hardware_pin, std::uint8_t& level) {
    return select_pin(hardware_pin) && read_selected(ec::CMD_GPIO_READ_LEVEL, level);
}

bool TaviEC_GPIOWrite(std::uint8_t hardware_pin, std::uint8_t level) {
    if (!select_pin(hardware_pin)) return false;
    return write_selected(ec::CMD_GPIO_WRITE_LEVEL, level, ec::CMD_GPIO_READ_LEVEL,
                          [&](std::uint8_t now) { return (now & 1) == (level & 1); });
}

}  // namespace boardlib::gpio
