/*
 * Reads and writes the PWM settings over one of two routes, chosen on each call by by_mailbox. In
 * mailbox mode a request names the device id directly. In index-port mode the duty goes through
 * the device's hardware pin, frequency and polarity are read from ACPI RAM, and writing those two
 * first selects the output. The backlight byte is in ACPI RAM in both modes. Writes here neither
 * read back nor commit; change_setting adds both.
 */
#include "boardlib/vga/pwm_output.h"

#include "boardlib/core/library_state.h"
#include "boardlib/ec/index_port.h"
#include "boardlib/ec/mailbox_family_requests.h"
#include "boardlib/ec/mailbox_requests.h"
#include "boardlib/ec/ram_spaces.h"

namespace boardlib::vga {

namespace {

constexpr std::uint8_t CMD_WRITE_POLARITY = 0x1B;
constexpr std::uint8_t ACPI_PWM_POLARITY = 0x99;  // bit 1
constexpr std::uint8_t ACPI_PWM_FREQUENCY_HIGH = 0x9A;
constexpr std::uint8_t ACPI_PWM_FREQUENCY_LOW = 0x9B;
constexpr std::uint8_t ACPI_BACKLIGHT_0 = 0x50;
constexpr std::uint8_t ACPI_BACKLIGHT_1 = 0x52;

bool by_mailbox() {
    return core::state().dynamic_table == 1;
}

// Index-port mode: selects the device's PWM output by its hardware pin.
bool select_output(std::uint8_t device) {
    // A device without a pin fails here, before any command is sent.
    const auto pin = core::pin_of_device(device);
    return pin && ec::ECLib_AssignIndex(*pin, ec::CMD_PWM_SELECT);
}

bool backlight_address(std::uint8_t device, std::uint8_t& address) {
    if (device == BACKLIGHT_DEVICE_0) {
        address = ACPI_BACKLIGHT_0;
    } else if (device == BACKLIGHT_DEVICE_1) {
        address = ACPI_BACKLIGHT_1;
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool EC_PWM_GetData(std::uint8_t device, std::uint8_t& duty) {
    if (by_mailbox()) return ec::ECLib_Get_Pin_State(device, &duty, 1);
    const auto pin = core::pin_of_device(device);
    return pin && ec::ECLib_PWM_GetData(*pin, duty);
}

// True means only that the request went through; whether the duty took effect shows in a later
// EC_PWM_GetData.
bool EC_PWM_SetData(std::uint8_t device, std::uint8_t duty) {
    if (by_mailbox()) return ec::ECLib_Set_Pin_State(duty, device);
    const auto pin = core::pin_of_device(device);
    return pin && ec::ECLib_PWM_SetData(*pin, duty);
}

// In index-port mode the device is not used: the frequency comes from one pair of ACPI RAM bytes,
// whichever output is asked for.
bool EC_PWM_GetFrequency(std::uint8_t device, std::uint16_t& frequency) {
    if (by_mailbox()) return ec::ECLib_get_pwm_frequency(device, frequency);
    std::uint8_t high = 0, low = 0;
    if (!ec::read_acpi_ram(ACPI_PWM_FREQUENCY_HIGH, high) ||
        !ec::read_acpi_ram(ACPI_PWM_FREQUENCY_LOW, low)) {
        return false;
    }
    // High byte first: 0x01 and 0xF4 give 0x01F4 = 500.
    frequency = static_cast<std::uint16_t>(high << 8 | low);
    return true;
}

bool write_frequency(std::uint8_t device, std::uint16_t frequency) {
    if (by_mailbox()) return ec::ECLib_set_pwm_frequency(device, frequency);
    // The word carries no device of its own, so the output must be selected first; if that fails,
    // no frequency is sent.
    return select_output(device) && ec::ECLib_Write_Word(frequency) != 0;
}

bool EC_PWM_GetPolarity(std::uint8_t device, std::uint8_t& polarity) {
    if (by_mailbox()) return ec::ECLib_get_pwm_polarity(device, polarity);
    std::uint8_t bits = 0;
    if (!ec::read_acpi_ram(ACPI_PWM_POLARITY, bits)) return false;
    // Only bit 1 counts: 0x02 gives 1, 0x01 gives 0.
    polarity = (bits >> 1) & 1;
    return true;
}

bool write_polarity(std::uint8_t device, std::uint8_t polarity) {
    if (by_mailbox()) return ec::ECLib_set_pwm_polarity(device, polarity);
    if (!select_output(device) || !ec::ECLib_Write_Byte(CMD_WRITE_POLARITY, polarity)) {
        return false;
    }
    // The answer still has to be taken off the port, though its content is not used.
    ec::read_and_drop_answer();  // the acknowledge says nothing: ACPI RAM 0x99 does
    return true;
}

bool EC_PWM_GetBacklightLevel(std::uint8_t device, std::uint8_t& byte) {
    std::uint8_t address = 0;
    return backlight_address(device, address) && ec::read_acpi_ram(address, byte);
}

// Replaces level and on bit together, so a caller changing one must carry the other over from a
// fresh read.
bool write_backlight_byte(std::uint8_t device, std::uint8_t byte) {
    std::uint8_t address = 0;
    return backlight_address(device, address) && ec::write_acpi_ram(address, byte);
}

bool commit_pwm_settings() {
    return ec::ECLib_Write_EEPROM_Control(COMMIT_PWM_SETTINGS);
}

}  // namespace boardlib::vga
