#pragma once
// Finding the controller's interrupt number in the system's interrupt listing (/proc/interrupts).
// The driver requests its interrupt under the controller's hardware id "vyr_ec"; the listing
// names each interrupt's handlers after its counters, separated by blanks or commas.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace boardlib::driver {

inline constexpr const char* INTERRUPT_LISTING_PATH = "/proc/interrupts";
// Compared case-sensitively with the start of each handler name.
inline constexpr std::string_view CONTROLLER_HARDWARE_ID = "vyr_ec";

// The number of the first interrupt (in listing order) with a handler whose name starts with
// the controller's hardware id; nullopt when there is none.
std::optional<std::uint32_t> controller_interrupt_in(std::string_view listing);

// The same, read from a listing file; nullopt when it cannot be read.
std::optional<std::uint32_t> controller_interrupt_from_file(const std::string& path);

}  // namespace boardlib::driver
