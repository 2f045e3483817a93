#pragma once
// The controller's three RAM spaces (ACPI, HW, extend; bytes 0x00 to 0xFF), through mailbox
// requests when dynamic_table is 1 and through index-port commands otherwise. The two ECLib_
// forms serve initialisation only (the kind byte, the interrupt number): a read that fails
// returns 0, a write reports nothing. Whatever hands a byte on or changes the controller's
// settings uses the checked forms below.

#include <cstdint>

namespace boardlib::ec {

inline constexpr std::uint8_t ACPI_CHIP_KIND = 0xFB;
inline constexpr std::uint8_t HW_IRQ_NUMBER = 0x52;

inline constexpr std::uint8_t CHIP_KIND_INDEX_PORT = 0x16;
inline constexpr std::uint8_t CHIP_KIND_MAILBOX = 0x18;
inline constexpr std::uint8_t CHIP_KIND_COMMAND = 0x28;

std::uint8_t ECLib_ACPIRAMRead(std::uint8_t address);
void ECLib_HWRAMWrite(std::uint8_t address, std::uint8_t value);

// The same accesses with their outcome, for callers that must not take a failed read for a
// byte of 0 or a lost write for a done one. False when the transfer failed.
bool read_acpi_ram(std::uint8_t address, std::uint8_t& value);
bool read_hw_ram(std::uint8_t address, std::uint8_t& value);
bool write_acpi_ram(std::uint8_t address, std::uint8_t value);
bool write_hw_ram(std::uint8_t address, std::uint8_t value);
bool write_extend_ram(std::uint8_t address, std::uint8_t value);

// Sets chip_type from ACPI-RAM byte 0xFB and returns 0; -1 (chip_type unchanged) for a byte
// it does not know.
int ECLib_GetChipType();

}  // namespace boardlib::ec
