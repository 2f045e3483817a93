/*
 * Switches and dims the graphics device's backlight by writing a duty, and reads both states back
 * from that duty. Every call first goes through read_registers, which fetches the BAR and the full
 * scale M afresh, so nothing is cached between calls. Switch and brightness share the one duty
 * register: switching on replaces an earlier brightness with M, and a partial duty reads as not
 * on.
 */
#include "boardlib/vga/graphics_backlight.h"

#include "boardlib/driver/driver_access.h"

namespace boardlib::vga {

namespace {

constexpr std::uint32_t CONTROL_REGISTER = 0xC8254;
constexpr std::uint32_t DUTY_REGISTER = 0x48254;
constexpr int READ_DWORD = 3;
constexpr int WRITE_DWORD = 6;

struct Registers {
    std::uint32_t bar = 0;
    std::uint32_t full_scale = 0;  // M
};

bool read_registers(Registers& registers) {
    std::uint32_t control = 0;
    if (!driver::ECLib_GetPciDeviceBar(registers.bar) ||
        !driver::ECLib_MemoryReadWrite(control, READ_DWORD, registers.bar + CONTROL_REGISTER)) {
        return false;
    }
    registers.full_scale = control >> 16;
    return true;
}

bool write_duty(const Registers& registers, std::uint32_t duty) {
    return driver::ECLib_MemoryReadWrite(duty, WRITE_DWORD, registers.bar + DUTY_REGISTER);
}

bool read_duty(const Registers& registers, std::uint32_t& duty) {
    if (!driver::ECLib_MemoryReadWrite(duty, READ_DWORD, registers.bar + DUTY_REGISTER)) {
        return false;
    }
    // Bits 31-16 are not part of the duty; left in, they would spoil the comparison with M and the
    // percentage.
    duty &= 0xFFFF;
    return true;
}

}  // namespace

bool set_graphics_backlight(bool on) {
    Registers registers;
    return read_registers(registers) && write_duty(registers, on ? registers.full_scale : 0);
}

bool graphics_backlight_on(bool& on) {
    Registers registers;
    std::uint32_t duty = 0;
    if (!read_registers(registers) || !read_duty(registers, duty)) return false;
    on = duty == registers.full_scale;
    return true;
}

bool set_graphics_brightness(std::uint32_t percent) {
    Registers registers;
    if (!read_registers(registers)) return false;
    // The cast below drops the fraction: 50 percent of M = 1001 is 500.5 and is written as 500.
    const double duty = static_cast<double>(percent) * 0.01 * registers.full_scale;
    return write_duty(registers, static_cast<std::uint32_t>(duty));
}

bool graphics_brightness(std::uint32_t& percent) {
    Registers registers;
    std::uint32_t duty = 0;
    if (!read_registers(registers) || !read_duty(registers, duty) || registers.full_scale == 0) {
        return false;
    }
    // Adding half of M before the integer division rounds to the nearest: duty 2 with M = 3 gives
    // (200 + 1) / 3 = 67.
    percent = (duty * 100 + registers.full_scale / 2) / registers.full_scale;
    return true;
}

}  // namespace boardlib::vga
