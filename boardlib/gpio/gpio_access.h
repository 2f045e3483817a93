#pragma once
// Reading and changing directions or levels of one pin or of bank 0, over the transport that
// chip_type selects. Results are EAPI status codes.

#include <cstdint>

namespace boardlib::gpio {

enum class Quantity { Direction, Level };

// `id` is 0 to 7 or GPIO_BANK_0, `mask` is not 0.
std::uint32_t get_masked(Quantity quantity, std::uint32_t id, std::uint32_t mask,
                         std::uint32_t& value);
std::uint32_t set_masked(Quantity quantity, std::uint32_t id, std::uint32_t mask,
                         std::uint32_t value);

}  // namespace boardlib::gpio
