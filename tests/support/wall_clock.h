#pragma once
// Calendar arithmetic for the virtual wall clock (proleptic Gregorian, no time zones).

#include <cstdint>

#include "platform/runtime.h"

namespace test_support {

// The date and time `seconds` later (or earlier, when negative).
platform::LocalDateTime add_seconds(const platform::LocalDateTime& when, std::int64_t seconds);

}  // namespace test_support
