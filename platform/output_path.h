#pragma once
// The two ways the program reaches the test set's 8-bit output word: the GPIO bank of the board
// through the board-support library, or the parallel port. Both sit behind small interfaces so
// that start-up, the test commands and the tests can swap in other providers.

#include <cstdint>

namespace platform {

using EApiStatus = std::uint32_t;

inline constexpr EApiStatus kEApiSuccess = 0;
inline constexpr EApiStatus kEApiNotInitialised = 0xFFFFFFFF;
inline constexpr std::uint32_t kGpioBank0 = 0x10000;  // GPIO lines 0 to 7
inline constexpr std::uint32_t kGpioAllLines = 0xFF;  // mask of the eight lines
inline constexpr std::uint32_t kGpioAllOutputs = 0;   // direction bit 0 = output
inline constexpr std::uint16_t kParallelDataPort = 0x378;

// The calls the program makes into the board-support library. A library that cannot be loaded,
// or a function it does not export, raises vb::RuntimeError at the call.
class BoardLibrary {
  public:
    virtual ~BoardLibrary() = default;
    virtual EApiStatus lib_initialize() = 0;
    virtual EApiStatus gpio_set_direction(std::uint32_t id, std::uint32_t mask,
                                          std::uint32_t direction) = 0;
    virtual EApiStatus gpio_set_level(std::uint32_t id, std::uint32_t mask,
                                      std::uint32_t level) = 0;
    virtual EApiStatus lib_uninitialize() = 0;
};

// The parallel-port driver: initialise once, write bytes to the data port, shut down.
class ParallelPortDriver {
  public:
    virtual ~ParallelPortDriver() = default;
    // True when the port can be driven from now on.
    virtual bool initialize() = 0;
    // Writes `value` (`size` bytes wide) to the I/O port `port`; false when it could not.
    virtual bool set_port_val(std::uint16_t port, std::uint32_t value, int size) = 0;
    virtual void shutdown() = 0;
};

// Which providers the program uses; both always point somewhere.
struct OutputProviders {
    BoardLibrary* board = nullptr;
    ParallelPortDriver* port = nullptr;
};

// The providers of the real program: the board library bound by name at first use and the
// parallel port device named in zemtest.conf.
OutputProviders default_output_providers();

}  // namespace platform
