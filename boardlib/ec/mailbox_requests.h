#pragma once
// The mailbox requests that the RAM spaces, the settings commit, the item tables and the GPIO
// family send. Each returns true on success and copies its results out only then.

#include <array>
#include <cstdint>

namespace boardlib::ec {

inline constexpr std::uint8_t MBOX_CMD_PIN_STATE_READ = 0x11;
inline constexpr std::uint8_t MBOX_CMD_PIN_STATE_WRITE = 0x12;
inline constexpr std::uint8_t MBOX_CMD_ECRAM_READ = 0x1E;
inline constexpr std::uint8_t MBOX_CMD_ECRAM_WRITE = 0x1F;
inline constexpr std::uint8_t MBOX_CMD_DYNAMIC_TABLE = 0x20;
inline constexpr std::uint8_t MBOX_CMD_CONFIG = 0x21;
inline constexpr std::uint8_t MBOX_CMD_GPIO_SETTING_READ = 0x30;
inline constexpr std::uint8_t MBOX_CMD_GPIO_SETTING_WRITE = 0x31;

// RAM banks.
inline constexpr std::uint8_t BANK_ACPI = 1;
inline constexpr std::uint8_t BANK_HW = 2;
inline constexpr std::uint8_t BANK_EXTEND = 3;

// Dynamic tables (parameter of command 0x20).
inline constexpr std::uint8_t TABLE_DEVICE_ID = 0;
inline constexpr std::uint8_t TABLE_HW_PIN = 1;
inline constexpr std::uint8_t TABLE_POLARITY = 2;

using ItemTable = std::array<std::uint8_t, 32>;

bool ECLib_Get_Pin_State(std::uint8_t device_id, std::uint8_t* bytes, unsigned count);
bool ECLib_Set_Pin_State(std::uint8_t byte, std::uint8_t device_id);

bool ECLib_read_ecram(std::uint8_t bank, std::uint8_t address, std::uint8_t& value);
bool ECLib_write_ecram(std::uint8_t bank, std::uint8_t address, std::uint8_t value);

// ACPI-RAM byte; 0 when the request fails.
std::uint8_t ECLib_acpi_ram_read(std::uint8_t address);
bool ECLib_acpi_ram_write(std::uint8_t address, std::uint8_t value);

bool ECLib_get_device_id_by_dynamic_table(ItemTable& table);
bool ECLib_get_hw_pin_by_dynamic_table(ItemTable& table);
bool ECLib_get_polarity_by_dynamic_table(ItemTable& table);

bool ECLib_read_config_status(std::uint8_t& status);
bool ECLib_write_config_control(std::uint8_t code);
bool ECLib_read_config_buffer(std::array<std::uint8_t, 16>& bytes);
bool ECLib_write_config_buffer(const std::array<std::uint8_t, 8>& bytes);

bool ECLib_read_gpio_setting(std::uint8_t device_id, std::uint8_t& setting);
bool ECLib_write_gpio_setting(std::uint8_t device_id, std::uint8_t setting);

}  // namespace boardlib::ec
