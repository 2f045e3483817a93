#pragma once
// What KELVRA_EC_SIM says: the controller generation and firmware to simulate, the board's GPIO
// pins and items, and injected faults. Text form (documented in boardlib/README.md): comma-
// separated key=value pairs, every key optional, for example
//   kind=16,fw=10.00.00.00
//   kind=mailbox,fw=11.06.00.00,latency=3
//   kind=28,fw=12.00.00.00,handshake=55,trace=/tmp/ec.trace

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace sim::ec {

enum class Fault {
    None,
    NoAnswer,  // takes every byte and never answers: no output byte, mailbox never done
    Busy,      // never takes a byte: input buffer full, mailbox never ready
};

// One item of the controller's item table.
struct Item {
    std::uint8_t device_id;
    std::uint8_t pin;
    std::uint8_t polarity;
};

// Bytes placed at an address of a byte space (EEPROM, RAM, a device's registers). The address
// is a byte's, but for a device with two-byte offsets.
struct ByteRun {
    std::uint16_t address = 0;
    std::vector<std::uint8_t> bytes;
};

// A device on one of the controller's SMBus/I2C channels (or on the chipset SMBus, where the
// channel is not used): 256 byte registers with an address pointer, or, with two-byte offsets
// (an EEPROM of 64 KiB), a 16-bit pointer.
struct SmbusDevice {
    std::uint8_t channel = 0;  // controller device id of the channel
    std::uint8_t slave = 0;    // slave address as the transfer carries it
    ByteRun contents;          // initial register contents
    bool wide = false;         // I2C offsets of two bytes, high byte first
};

// Chipset SMBus requests (by driver function, 0 for every request) that fail: how many more
// times, or always.
inline constexpr unsigned FAIL_ALWAYS = ~0u;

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

    // The board's items besides the GPIO pins (default: battery converter 0x50 on pin 1, fan
    // 0x20 on pin 2).
    std::optional<std::vector<Item>> devices;
    // What the driver answers: the platform text (up to 50 bytes) and the driver's version.
    std::string platform_text = "SIMBOARD V1.0 SIMBIOS01 X";
    bool platform_fails = false;
    std::optional<std::array<std::uint32_t, 4>> driver_version =
        std::array<std::uint32_t, 4>{1, 0, 12, 0};
    // Readings: converter raw values (device id to 0..0xFFFF), tachometer readings answered in
    // turn (the last one repeats), and the current sensor's five bytes A (2), B (2), e.
    std::map<std::uint8_t, std::uint16_t> adc;
    std::map<std::uint8_t, std::vector<std::uint16_t>> tach;
    std::array<std::uint8_t, 5> current{};
    // Contents laid over the defaults.
    std::vector<ByteRun> eeprom, acpi, hw;
    std::vector<std::uint8_t> config_block;  // from byte 0, at most 16
    std::vector<SmbusDevice> smbus;
    // The register block of the index-port controller's channels: the channels that echo their
    // select (index command 0x8A) and their I2C enable and disable (0x8C, 0x8D), every channel
    // item when not given; the read of the protocol register at which a transfer is over (0:
    // never).
    std::optional<std::set<std::uint8_t>> echo, enable_echo;
    unsigned smbus_done = 1;
    // Clock of a channel: speed code (1 50 kHz, 2 100 kHz, 3 400 kHz) or 0 with the kHz value.
    std::map<std::uint8_t, std::pair<std::uint8_t, std::uint8_t>> clock;
    // The chipset SMBus: its devices, and requests that fail.
    std::vector<SmbusDevice> chipset;
    std::map<std::uint32_t, unsigned> chipset_fail;
    // Faults: EEPROM bytes whose access fails, EEPROM bytes that keep something else than what
    // is written, EEPROM bytes that keep what they hold whatever is written, mailbox commands
    // refused, index-port commands never answered (on the command-port controller also its
    // mailbox register commands: a read never answered, a write whose value is never taken),
    // index-port commands the controller does not take (the driver's write of the command byte
    // fails).
    std::set<std::uint8_t> eeprom_fail, eeprom_readback, eeprom_stuck, refuse, silent, reject;
    // The same command faults on one use only (1: the first), counted from the start.
    std::map<std::uint8_t, unsigned> refuse_on_use, silent_on_use, reject_on_use;

    // The interrupt number the system gave the controller; none: not found.
    std::optional<std::uint32_t> irq;
    // The graphics function 8086:0046 (bus 0, device 2, function 0, BAR0 0xFE000000) with its
    // backlight registers: control (full-scale duty in bits 31-16) and duty. Physical-memory
    // requests may be made to fail.
    bool graphics = true;
    std::uint32_t graphics_control = 0x10000000;
    std::uint32_t graphics_duty = 0;
    bool memory_fails = false;
    // The driver refuses to register an interrupt event (fault=event).
    bool event_refused = false;

    // Firmware version as the library reads it (F8 F9 FE FF from high to low).
    std::uint32_t firmware_version() const;
    // The controller serves the mailbox RAM, table, configuration and EEPROM requests
    // (firmware 0x11.06 on, or a command-port controller).
    bool dynamic_tables() const;
};

// nullopt when the text is not valid.
std::optional<SimConfig> parse_config(std::string_view text);

}  // namespace sim::ec
