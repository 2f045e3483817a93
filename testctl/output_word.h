#pragma once
// The 8-bit output word that switches the test set's relays and lamps. It is only written,
// never read back, and only these four values are ever written.

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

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

// Pause between the tries of an idle word the path did not take (beside the window, whatever
// it shows), and how long the shutdown keeps trying before it releases the path all the same.
inline constexpr int kIdleWordRetryMs = 200;
inline constexpr int kShutdownIdleWordLimitMs = 10000;

// What the output path last took and whether the idle word is owed. Shared by the program's
// thread and the retry of an owed idle word, which runs beside the window; what the path took
// is noted with the path held, so that a retry never overwrites a later word.
class OutputPathState {
  public:
    // The path took `level`: whatever idle word was owed is settled by it.
    void took(std::uint8_t level);
    // The idle word is owed from now on. True when no retry runs for it yet: the caller starts
    // one (and says retry_stopped() should it not).
    bool owe_idle();
    bool idle_owed() const;
    // Asked by the retry after each try: true (the retry ends) once nothing is owed any more.
    bool retry_may_end();
    void retry_stopped();
    // The output must be set idle before the path is let go: the idle word is owed, or the last
    // word the path took drives the lines. A path that never took a word drives nothing.
    bool idle_needed() const;
    std::optional<std::uint8_t> last_word() const;
    // The GPIO lines' direction (all outputs) was refused at start-up: it is set before the next
    // word, and that word counts as refused while it is.
    void set_directions_owed(bool owed);
    bool directions_owed() const;

  private:
    mutable std::mutex mutex_;
    std::optional<std::uint8_t> last_word_;
    bool idle_owed_ = false;
    bool retry_running_ = false;
    bool directions_owed_ = false;
};

enum class OutputWrite {
    Written,   // the path took the word (or there is no path: nothing to write)
    Failed,    // the path was busy beyond its wait, or refused the word: nothing changed
    Withheld,  // `still_wanted` said no once the path was held: nothing written
    // The word went out, and `still_wanted`, asked again right after it, said no: the idle word
    // was written behind it at once.
    TakenBack,
    // As TakenBack, but the path refused the idle word behind it: the word is out and the idle
    // word owed, as any idle word the path refused.
    TakeBackRefused,
};

// Holds the output path (shared by the program's thread, the retry of an owed idle word and the
// forced end's last word) for at most kOutputPathWait; the lock does not own it when it was
// not had in time.
std::unique_lock<std::timed_mutex> hold_output_path();

// Writes `level` through the path `io_mode` names: GPIO bank 0 of the board (mask of all eight
// lines) or the parallel data port (one byte). The path is held for the write, and
// `still_wanted` (when given) is asked once it is held, right before the word goes out, so
// that nothing that came meanwhile is missed, and again right after the word went out (the
// board library may have waited meanwhile), so that the word is taken back at once. Never
// waits beyond the path's bound and the board library's own (twice, for a word taken back).
// `state` (when given) notes what the path took, and sets the lines' owed direction first.
OutputWrite write_output_word(std::int16_t io_mode, const platform::OutputProviders& providers,
                              std::uint8_t level, const std::function<bool()>& still_wanted = {},
                              OutputPathState* state = nullptr);

// One try of the owed idle word, the path held for it (nothing when nothing is owed any more:
// a later word went out). True once nothing is owed: the retry ends. A path that cannot be
// reached at all (a function the library lacks) is given up.
bool retry_owed_idle_word(std::int16_t io_mode, const platform::OutputProviders& providers,
                          OutputPathState& state);

}  // namespace testctl
