#include "tests/support/board_link.h"

#include <optional>
#include <span>

#include "link/link_codes.h"
#include "link/link_word.h"

namespace test_support {

// The line from one board to its port. Bytes are handed to the virtual clock when the board
// sends them; cancel_pending cannot take back what is already scheduled, so a board's stop
// order only drops what a board has not yet handed over (none of the boards queue words
// themselves, so a cancelled answer may still arrive).
class BoardLink::PortSink : public sim::WordSink {
  public:
    PortSink(TestRuntime& runtime, VirtualSerialPort& port,
             std::function<void(float, platform::Millis)> heard)
        : runtime_(runtime), port_(port), heard_(std::move(heard)) {}

    // Time of the program write the board is answering (outside a write: now).
    void set_base(platform::Millis base) { base_ = base; }
    void clear_base() { base_.reset(); }

    void send(float word, std::int64_t delay_ms) override {
        const auto bytes = zlink::encode_word(word);
        send_bytes(bytes, delay_ms);
        if (heard_) heard_(word, base_.value_or(runtime_.now_ms()) + delay_ms);
    }
    void send_bytes(std::span<const std::uint8_t> bytes, std::int64_t delay_ms) override {
        const platform::Millis base = base_.value_or(runtime_.now_ms());
        port_.arrive_at(base + delay_ms, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
    void cancel_pending() override {}

    // Bytes written by the program, reassembled into words.
    std::vector<std::uint8_t> partial;

  private:
    TestRuntime& runtime_;
    VirtualSerialPort& port_;
    std::optional<platform::Millis> base_;
    std::function<void(float, platform::Millis)> heard_;
};

BoardLink::BoardLink(TestRuntime& runtime, sim::TestSet& set) : runtime_(runtime), set_(set) {
    connect(zlink::Board::Wave);
    connect(zlink::Board::Volt);
    connect(zlink::Board::Cur);
}

BoardLink::~BoardLink() {
    for (zlink::Board board : {zlink::Board::Wave, zlink::Board::Volt, zlink::Board::Cur}) {
        set_.attach(board, nullptr);
        runtime_.port(zlink::com_number(board)).on_write({});
    }
}

void BoardLink::connect(zlink::Board board) {
    VirtualSerialPort& port = runtime_.port(zlink::com_number(board));
    sinks_.push_back(
        std::make_unique<PortSink>(runtime_, port, [this, board](float word, platform::Millis at) {
            if (on_board_word) on_board_word(board, word, at);
        }));
    PortSink* sink = sinks_.back().get();
    set_.attach(board, sink);
    port.on_write([this, sink, board](std::span<const std::uint8_t> bytes, platform::Millis time) {
        sink->partial.insert(sink->partial.end(), bytes.begin(), bytes.end());
        while (sink->partial.size() >= zlink::kWordBytes) {
            const float word = zlink::decode_word(std::span<const std::uint8_t, zlink::kWordBytes>(
                sink->partial.data(), zlink::kWordBytes));
            sink->partial.erase(sink->partial.begin(), sink->partial.begin() + zlink::kWordBytes);
            if (on_program_word) on_program_word(board, word, time);
            sink->set_base(time);
            set_.deliver(board, word, time);
            sink->clear_base();
        }
    });
}

}  // namespace test_support
