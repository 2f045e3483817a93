#pragma once
// The I2C family's own state: the width of the register offset that precedes a register
// transfer's data (0 none, 1 one byte, 2 two bytes sent high byte first) and, in modes 1 and 2,
// the offset just past the last byte moved, where TaviI2CRead goes on. Both keep their values
// across initialisation and uninitialisation.

#include <cstdint>

namespace boardlib::i2c {

struct I2cState {
    std::uint32_t i2c_mode = 1;
    std::uint16_t i2c_current_offset = 0;
};

// Read and written with the export mutex held.
I2cState& i2c_state();

}  // namespace boardlib::i2c
