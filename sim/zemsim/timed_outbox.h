#pragma once
// What one board has said and when it goes on the line: a WordSink that keeps the bytes in time
// order until they are due. The runner sets "now" before it hands the board a word.

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "sim/boards/word_sink.h"

namespace sim {

class TimedOutbox : public WordSink {
  public:
    void set_now(std::int64_t now_ms) { now_ms_ = now_ms; }

    void send(float word, std::int64_t delay_ms) override;
    void send_bytes(std::span<const std::uint8_t> bytes, std::int64_t delay_ms) override;
    void cancel_pending() override { queue_.clear(); }

    // Appends the bytes due at `now_ms` to `out`, in time order.
    void take_due(std::int64_t now_ms, std::vector<std::uint8_t>& out);
    std::optional<std::int64_t> next_due() const;

  private:
    std::int64_t now_ms_ = 0;
    std::uint64_t sequence_ = 0;  // keeps words of equal time in the order given
    std::map<std::pair<std::int64_t, std::uint64_t>, std::vector<std::uint8_t>> queue_;
};

}  // namespace sim
