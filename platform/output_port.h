#pragma once
// Where the 8-bit output word goes when it does not go through the board library: one byte
// written to the data lines of a port.

#include <cstdint>

namespace platform {

class OutputPort {
  public:
    virtual ~OutputPort() = default;
    // Puts the byte on the data lines; false when the port did not take it.
    virtual bool write_data(std::uint8_t value) = 0;
};

}  // namespace platform
