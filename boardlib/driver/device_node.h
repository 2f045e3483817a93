#pragma once
// The real driver: a device node that takes the control codes as ioctl requests, with the
// request's buffer (input and output in one) as the argument.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "boardlib/driver/driver_contract.h"
#include "boardlib/driver/interrupt_listing.h"

namespace boardlib::driver {

inline constexpr const char* DEVICE_NODE_PATH = "/dev/VyrEC";
// The driver module's version as the kernel publishes it ("major.minor.build.revision").
inline constexpr const char* DRIVER_VERSION_PATH = "/sys/module/VyrEC/version";

// Opens the node for reading and writing; nullptr when it is absent or cannot be opened.
// Opening changes nothing on the system, and another process may hold the node open too. The
// controller's interrupt number is looked up in the interrupt listing given.
std::unique_ptr<DriverDevice> open_device_node(
    const std::string& path = DEVICE_NODE_PATH,
    const std::string& interrupt_listing = INTERRUPT_LISTING_PATH);

// Reads a version text of four decimal numbers separated by dots (one line); false when the
// file is missing or holds anything else.
bool read_module_version(const std::string& path, std::array<std::uint32_t, 4>& parts);

// A real pause, as the hardware's polls need.
void sleep_ms(std::uint32_t ms);

}  // namespace boardlib::driver
