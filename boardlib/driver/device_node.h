#pragma once
// The real driver: a device node that takes the control codes as ioctl requests, with the
// request's buffer (input and output in one) as the argument.

#include <cstdint>
#include <memory>
#include <string>

#include "boardlib/driver/driver_contract.h"

namespace boardlib::driver {

inline constexpr const char* DEVICE_NODE_PATH = "/dev/VyrEC";

// Opens the node for reading and writing; nullptr when it is absent or cannot be opened.
// Opening changes nothing on the system, and another process may hold the node open too.
std::unique_ptr<DriverDevice> open_device_node(const std::string& path = DEVICE_NODE_PATH);

// A real pause, as the hardware's polls need.
void sleep_ms(std::uint32_t ms);

}  // namespace boardlib::driver
