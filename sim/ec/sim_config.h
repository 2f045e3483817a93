#pragma once
// What KELVRA_EC_SIM says: the controller generation and firmware to simulate, the board's GPIO
// pins and items, and injected faults. Text form (documented in boardlib/README.md): comma-
// separated key=value pairs, every key optional, for example
//   kind=16,fw=10.00.00.00
//   kind=mailbox,fw=11.06.00.00,latency=3
//   kind=28,fw=12.00.00.00,handshake=55,trace=/tmp/ec.trace

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sim::ec {

enum class Fault {
    None,
    NoAnswer,  // takes every byte and never answers: no output byte, mailbox never done
    Busy,      // never takes a byte: input buffer full, mailbox never ready
};

struct SimConfig {
    std::uint8_t kind = 0x16;  // ACPI-RAM 0xFB: 0x16 index port, 0x18 mailbox, 0x28 command
    std::array<std::uint8_t, 4> firmware{0x10, 0x00, 0x00, 0x00};  // ACPI-RAM F8 F9 FE FF
    std::uint8_t handshake = 0x95;
    unsigned gpio_pins = 8;   // GPIO pins 0 to n-1 are items of the board
    unsigned items = 32;      // the item table ends after this many items
    unsigned latency_ms = 0;  // time the controller takes for a command or an answer
    Fault fault = Fault::None;
    bool refuse_commit = false;
    unsigned writeback_polls = 0;  // EEPROM write-back busy for this many status polls
    std::string trace_path;        // shared trace file, one line per port operation

    // Firmware version as the library reads it (F8 F9 FE FF from high to low).
    std::uint32_t firmware_version() const;
    // The controller serves the mailbox RAM, table, configuration and EEPROM requests
    // (firmware 0x11.06 on, or a command-port controller).
    bool dynamic_tables() const;
};

// nullopt when the text is not valid.
std::optional<SimConfig> parse_config(std::string_view text);

}  // namespace sim::ec
