#pragma once
// Connects the simulated test set to the virtual serial ports of a TestRuntime: every word the
// program writes to COM3, COM2 or COM4 reaches the waveform, voltage or current board at the
// time of the write, and what a board sends arrives on its port at the board's chosen time.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "sim/boards/test_set.h"
#include "tests/support/test_runtime.h"

namespace test_support {

class BoardLink {
  public:
    // Attaches all three boards of `set` to their ports of `runtime`; both must outlive it.
    BoardLink(TestRuntime& runtime, sim::TestSet& set);
    ~BoardLink();
    BoardLink(const BoardLink&) = delete;
    BoardLink& operator=(const BoardLink&) = delete;

    // Told of every word a board puts on its line, with the time it arrives at the port.
    std::function<void(zlink::Board board, float word, platform::Millis at)> on_board_word;
    // Told of every word the program writes to a board, when it is written.
    std::function<void(zlink::Board board, float word, platform::Millis at)> on_program_word;

  private:
    class PortSink;

    void connect(zlink::Board board);

    TestRuntime& runtime_;
    sim::TestSet& set_;
    std::vector<std::unique_ptr<PortSink>> sinks_;
};

}  // namespace test_support
