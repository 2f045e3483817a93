#pragma once
// Another writer of the program's output path, as the forced end's last word writes from the
// watchdog's thread: on a thread of its own it writes a word through a board library whose
// write does not return while the path is to stay held. The thread that makes the holder is
// taken for the program's: once that thread waits in the kernel (for the path: nothing else
// makes the program's thread of a test wait), the test's action runs on the holder's thread,
// while the program's thread cannot run, and the hold ends. A test brings something about
// (an alarm on a board's line) at the moment a write waits for the path; the action tells the
// test that it ran.

#include <atomic>
#include <functional>
#include <thread>

#include "platform/output_path.h"

namespace test_support {

class OutputPathHolder {
  public:
    // Writes a word through `board` (the library the other writer uses), e.g. with
    // testctl::write_output_word, so that the path is held inside `board`'s write.
    using Write = std::function<void(platform::BoardLibrary& board)>;

    // Starts the other writer and returns once it holds the path. From then on the calling
    // thread is watched: once it waits, `while_waited_for` runs and the hold ends. Not seen
    // waiting within a few seconds, the hold ends without the action.
    OutputPathHolder(Write write, std::function<void()> while_waited_for);
    // Ends the hold (without the action, when the watched thread was not seen waiting yet) and
    // waits for the other writer's end.
    ~OutputPathHolder();

    OutputPathHolder(const OutputPathHolder&) = delete;
    OutputPathHolder& operator=(const OutputPathHolder&) = delete;

  private:
    std::atomic<bool> held_{false};
    std::atomic<bool> watched_goes_on_{false};
    std::atomic<bool> let_go_{false};
    std::atomic<bool> ended_{false};
    std::thread writer_;
};

}  // namespace test_support
