#pragma once
// Times and spans on the runtime's monotonic clock (Runtime::now_ms), in milliseconds.

#include <cstdint>

namespace platform {

using Millis = std::int64_t;

}  // namespace platform
