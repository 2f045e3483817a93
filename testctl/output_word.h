#pragma once
// The 8-bit output word that switches the test set's relays and lamps. It is only written,
// never read back, and only these four values are ever written.

#include <chrono>
#include <cstdint>
#include <functional>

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

// How long a write waits for the output path, which the program's thread and the forced end's
// last word share (the board library bounds its own lock the same way).
inline constexpr std::chrono::milliseconds kOutputPathWait{1000};

// The run-time error of a switch-on that the output path did not take (busy beyond its wait):
// the start is refused, and the event's end stops the test and tells the operator.
inline constexpr int kErrOutputPathBusy = 31001;
inline constexpr const char* kOutputPathBusyText =
    "输出端口正被其他程序占用，无法打开输出，测试已停止！";

// Pause between the tries of an idle word the path did not take, and how long the shutdown
// keeps trying before it releases the path all the same.
inline constexpr int kIdleWordRetryMs = 200;
inline constexpr int kShutdownIdleWordLimitMs = 10000;

enum class OutputWrite {
    Written,   // the path took the word (or there is no path: nothing to write)
    Failed,    // the path was busy beyond its wait, or refused the word: nothing changed
    Withheld,  // `still_wanted` said no once the path was held: nothing written
    // The word went out, and `still_wanted`, asked again right after it, said no: the idle word
    // was written behind it at once (should the path refuse that too, it is owed).
    TakenBack,
};

// Writes `level` through the path `io_mode` names: GPIO bank 0 of the board (mask of all eight
// lines) or the parallel data port (one byte). The path is held for the write, and
// `still_wanted` (when given) is asked once it is held, right before the word goes out, so
// that nothing that came meanwhile is missed, and again right after the word went out (the
// board library may have waited meanwhile), so that the word is taken back at once. Never
// waits beyond the path's bound and the board library's own (twice, for a word taken back).
OutputWrite write_output_word(std::int16_t io_mode, const platform::OutputProviders& providers,
                              std::uint8_t level, const std::function<bool()>& still_wanted = {});

}  // namespace testctl
