#pragma once
// Where a simulated board puts what it sends. A runner implements it for its kind of line: a
// virtual port on the test clock, a pty in zemsim, a recording list in unit tests.

#include <cstdint>
#include <span>

namespace sim {

class WordSink {
  public:
    virtual ~WordSink() = default;

    // Puts `word` (4 bytes, least significant first) on the line `delay_ms` after the moment of
    // the on_word() call that is running, or after "now" of the runner outside such a call.
    // Words with equal times leave in the order they were given.
    virtual void send(float word, std::int64_t delay_ms) = 0;

    // Raw bytes with the same timing: stray bytes and broken words of the fault scripts.
    virtual void send_bytes(std::span<const std::uint8_t> bytes, std::int64_t delay_ms) = 0;

    // Drops everything this board handed over that is not on the line yet (a stop order
    // aborts what the board was still going to say).
    virtual void cancel_pending() = 0;
};

}  // namespace sim
