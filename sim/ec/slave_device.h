#pragma once
// A slave device on an SMBus/I2C bus of the simulated board: byte registers with an address
// pointer, as an EEPROM has. SMBus transfers address a register by their command; an I2C write
// sets the pointer from its first byte (two bytes, high first, on a device with two-byte
// offsets) and stores the rest from there; an I2C read goes on from the pointer.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "sim/ec/sim_config.h"

namespace sim::ec {

struct SlaveDevice {
    std::vector<std::uint8_t> memory = std::vector<std::uint8_t>(256, 0);
    std::uint16_t pointer = 0;
    bool wide = false;

    static SlaveDevice from(const SmbusDevice& description);
    // `count` bytes from `address` on (around the end).
    std::vector<std::uint8_t> bytes(std::uint16_t address, unsigned count) const;
};

// The bytes of one device as a transfer reaches them: reads and writes may fail (the board
// EEPROM's injected faults).
struct SlaveAccess {
    std::function<std::optional<std::uint8_t>(std::uint16_t)> read;
    std::function<bool(std::uint16_t, std::uint8_t)> write;
    std::uint16_t* pointer = nullptr;
    bool wide = false;

    static SlaveAccess of(SlaveDevice& device);

    bool read_run(std::uint16_t address, unsigned count, std::uint8_t* out) const;
    bool write_run(std::uint16_t address, const std::uint8_t* bytes, unsigned count) const;
    // Moves the pointer on by `count` bytes (around the device's end).
    void advance(unsigned count) const;
    // The I2C write and read of the combined transfers.
    bool i2c_write(const std::uint8_t* bytes, unsigned count) const;
    bool i2c_read(unsigned count, std::uint8_t* out) const;
};

}  // namespace sim::ec
