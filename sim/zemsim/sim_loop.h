#pragma once
// zemsim's real-time loop: three ptys, one per board; words read from a pty go to its board,
// what the boards answer goes out at its time. Sleeps in poll() until a byte arrives, an answer
// falls due or a stop is requested.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/boards/test_set.h"
#include "sim/zemsim/pty_port.h"
#include "sim/zemsim/timed_outbox.h"
#include "sim/zemsim/word_reader.h"

namespace sim {

class SimLoop {
  public:
    // Opens the three ptys; check ok() and error() before run().
    explicit SimLoop(TestSet& test_set);
    ~SimLoop();
    SimLoop(const SimLoop&) = delete;
    SimLoop& operator=(const SimLoop&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // The pty slave path that stands for this board's COM port.
    const std::string& slave_path(zlink::Board board) const;
    // "COM3 /dev/pts/N" lines for the waveform, voltage and current boards, in that order.
    std::string listing() const;
    // The same as a zemtest.conf fragment: "COM3 = /dev/pts/N".
    std::string conf_fragment() const;

    // Runs until request_stop(); returns 0, or 1 when the loop had to give up.
    int run();

    // Safe from a signal handler and from another thread.
    void request_stop();

  private:
    struct Port {
        zlink::Board board;
        PtyPort pty;
        WordReader reader;
        TimedOutbox outbox;
        std::vector<std::uint8_t> out;  // due bytes not yet taken by the pty
    };

    // One "COMn<separator><pty path>" line a board.
    std::string port_lines(const char* separator) const;
    std::int64_t now_ms() const;
    void read_port(Port& port);
    void write_port(Port& port);

    TestSet& test_set_;
    std::array<Port, 3> ports_;
    int stop_pipe_[2] = {-1, -1};
    std::int64_t start_ns_ = 0;
    std::string error_;
};

}  // namespace sim
