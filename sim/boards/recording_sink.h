#pragma once
// A sink that keeps what a board sends, for tests: each entry with its delay and the "now" the
// test set before delivering the word.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "sim/boards/word_sink.h"

namespace sim {

class RecordingSink : public WordSink {
  public:
    struct Entry {
        std::int64_t at_ms;               // now + delay
        std::optional<float> word;        // a word, or
        std::vector<std::uint8_t> bytes;  // raw bytes
    };

    std::int64_t now_ms = 0;  // set by the test before each delivery
    std::vector<Entry> entries;
    int cancels = 0;

    void send(float word, std::int64_t delay_ms) override {
        entries.push_back({now_ms + delay_ms, word, {}});
    }
    void send_bytes(std::span<const std::uint8_t> bytes, std::int64_t delay_ms) override {
        entries.push_back({now_ms + delay_ms, std::nullopt, {bytes.begin(), bytes.end()}});
    }
    void cancel_pending() override {
        ++cancels;
        std::erase_if(entries, [&](const Entry& e) { return e.at_ms > now_ms; });
    }

    std::vector<float> words() const {
        std::vector<float> out;
        for (const Entry& e : entries) {
            if (e.word) out.push_back(*e.word);
        }
        return out;
    }
};

}  // namespace sim
