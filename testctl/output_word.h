#pragma once
// The 8-bit output word that switches the test set's relays and lamps. It is only written,
// never read back, and only these four values are ever written.

#include <cstdint>

#include "platform/output_path.h"

namespace testctl {

inline constexpr std::uint8_t OUTPUT_WORD_IDLE = 0xFF;
inline constexpr std::uint8_t OUTPUT_WORD_TEST = 0xF0;         // lines 0 to 3 low
inline constexpr std::uint8_t OUTPUT_WORD_PT_PRECHECK = 0xF2;  // lines 0, 2 and 3 low
inline constexpr std::uint8_t OUTPUT_WORD_STARTUP = 0xFB;      // line 2 low

// Output path chosen at start-up.
inline constexpr std::int16_t IO_MODE_NONE = 0;
inline constexpr std::int16_t IO_MODE_GPIO = 1;
inline constexpr std::int16_t IO_MODE_PARPORT = 2;

// Writes `level` through the path `io_mode` names: GPIO bank 0 of the board (mask of all eight
// lines) or the parallel data port (one byte); with no path nothing is written. The status of
// the call is not looked at: there is no retry and no message.
void write_output_word(std::int16_t io_mode, const platform::OutputProviders& providers,
                       std::uint8_t level);

}  // namespace testctl
