// Sending link words and the receive head.

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <optional>

#include "link/link_codes.h"
#include "link/send_rules.h"
#include "tests/support/program/program_harness.h"
#include "vb/error.h"

namespace app_test {

using StartupTest = test_support::ProgramHarness;
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST_F(StartupTest, ComsendPutsTheFourBytesOnTheSelectedPort) {
    app::Form1& f = start();
    for (int com : {2, 3, 4}) rt.port(com).clear_written();

    f.comsend(zlink::PORT_WAVE, 1234001.0f);
    EXPECT_EQ(rt.port(3).written_bytes(), (Bytes{0x88, 0xA2, 0x96, 0x49}));
    EXPECT_TRUE(rt.port(2).written_bytes().empty());
    EXPECT_TRUE(rt.port(4).written_bytes().empty());
    EXPECT_EQ(f.MSComm1.OutBufferCount(), 0);

    f.comsend(zlink::PORT_VOLT, 1234667.0f);
    f.comsend(zlink::PORT_CUR, zlink::CUR_QUERY_MODEL);
    EXPECT_EQ(rt.port(2).written_values(), std::vector<float>{1234667.0f});
    EXPECT_EQ(rt.port(4).written_values(), std::vector<float>{zlink::CUR_QUERY_MODEL});

    // Any other selector sends nothing and raises nothing.
    for (std::uint8_t selector : {0, 3, 5, 255}) EXPECT_NO_THROW(f.comsend(selector, 1.0f));
    EXPECT_EQ(rt.port(3).written_bytes().size(), 4u);
    EXPECT_EQ(rt.port(2).written_bytes().size(), 4u);
    EXPECT_EQ(rt.port(4).written_bytes().size(), 4u);
}

TEST_F(StartupTest, AMessageWhoseValueIsRefusedIsNeverBegun) {
    app::Form1& f = start();
    // Every value of a message is checked before its code goes out: a refused one fails the
    // handler with an overflow and nothing is written, so no board is left waiting for a value
    // and no closing value is ever needed.
    struct Case {
        std::uint8_t port;
        float code;
        float value;
    };
    const Case refused[] = {
        {zlink::PORT_WAVE, zlink::WAVE_SET_DEMAG_RESISTANCE, 1e30f},
        {zlink::PORT_CUR, zlink::CUR_SET_DEMAG_RESISTANCE, std::numeric_limits<float>::infinity()},
        {zlink::PORT_WAVE, zlink::WAVE_SET_AMPLITUDE, 130.0f},
        {zlink::PORT_WAVE, zlink::WAVE_START_POLARITY, 3.0f},
        {zlink::PORT_CUR, zlink::CUR_SET_DEMAG_LIMIT, 200.0f},
        {zlink::PORT_VOLT, zlink::VOLT_SET_FREQUENCY, std::numeric_limits<float>::quiet_NaN()},
    };
    for (const Case& c : refused) {
        const int com = c.port == zlink::PORT_WAVE ? 3 : c.port == zlink::PORT_VOLT ? 2 : 4;
        rt.port(com).clear_written();
        const zlink::TimedWord message[] = {{0, c.port, c.code},
                                            {zlink::LINK_GAP_MS, c.port, c.value}};
        try {
            f.send_words(message);
            ADD_FAILURE() << c.value << " after " << c.code << " went out";
        } catch (const vb::RuntimeError& error) {
            EXPECT_EQ(error.number(), vb::kOverflow);
        }
        EXPECT_EQ(rt.port(com).written_values(), std::vector<float>{}) << c.value;
        EXPECT_FALSE(f.message_open()) << c.value;
        // A code alone that needs values is refused too: it goes out only with them.
        EXPECT_THROW(f.comsend(c.port, c.code), vb::RuntimeError) << c.code;
        EXPECT_EQ(rt.port(com).written_values(), std::vector<float>{}) << c.code;
    }
    // In range, the message goes out whole.
    rt.port(3).clear_written();
    const zlink::TimedWord message[] = {{0, zlink::PORT_WAVE, zlink::WAVE_SET_AMPLITUDE},
                                        {zlink::LINK_GAP_MS, zlink::PORT_WAVE, 120.0f}};
    f.send_words(message);
    EXPECT_EQ(rt.port(3).written_values(), (std::vector<float>{zlink::WAVE_SET_AMPLITUDE, 120.0f}));
    EXPECT_FALSE(f.message_open());
}

TEST_F(StartupTest, AHandlerWhoseDialogueEndedSendsOnlyWordsThatEndTheBoardsWork) {
    app::Form1& f = start();
    rt.port(3).clear_written();
    const zlink::TimedWord amplitude_50[] = {{0, zlink::PORT_WAVE, zlink::WAVE_SET_AMPLITUDE},
                                             {0, zlink::PORT_WAVE, 50.0f}};
    const zlink::TimedWord amplitude_60[] = {{0, zlink::PORT_WAVE, zlink::WAVE_SET_AMPLITUDE},
                                             {0, zlink::PORT_WAVE, 60.0f}};
    const zlink::TimedWord pulse[] = {{0, zlink::PORT_WAVE, zlink::WAVE_START_POLARITY},
                                      {0, zlink::PORT_WAVE, 20.0f}};
    rt.post([&] {
        f.expect_words_of(zlink::Step::RatioSteps);
        f.send_words(amplitude_50);
        f.end_dialogue();  // a stop in the middle of the handler
        f.send_words(amplitude_60);
        f.comsend(zlink::PORT_WAVE, zlink::WAVE_OUTPUT_OFF);
        // A start in the same handler opens a dialogue of its own: its words go out.
        f.expect_words_of(zlink::Step::Polarity);
        f.send_words(pulse);
    });
    rt.post([&] { f.end_dialogue(); });
    // The next handler did not end anything: it may drive again.
    rt.post([&] { f.comsend(zlink::PORT_WAVE, zlink::WAVE_TEST_BEGIN); });
    rt.advance(0);
    EXPECT_EQ(rt.port(3).written_values(),
              (std::vector<float>{zlink::WAVE_SET_AMPLITUDE, 50.0f, zlink::WAVE_OUTPUT_OFF,
                                  zlink::WAVE_START_POLARITY, 20.0f, zlink::WAVE_TEST_BEGIN}));
}

// A line slower than the program: what is written stays in the transmit queue until the test
// lets it go, as when the driver still holds earlier bytes.
class HoldingDevice : public platform::SerialDevice {
  public:
    explicit HoldingDevice(std::unique_ptr<platform::SerialDevice> line) : line_(std::move(line)) {}
    void write(std::span<const std::uint8_t> bytes) override {
        queue_.insert(queue_.end(), bytes.begin(), bytes.end());
    }
    std::size_t pending_output() const override { return queue_.size(); }
    void set_receiver(Receiver receiver) override { line_->set_receiver(std::move(receiver)); }
    void close() override { line_->close(); }
    void release() {
        const Bytes bytes(queue_.begin(), queue_.end());
        queue_.clear();
        line_->write(bytes);
    }

  private:
    std::unique_ptr<platform::SerialDevice> line_;
    std::deque<std::uint8_t> queue_;
};

class HoldingRuntime : public test_support::TestRuntime {
  public:
    std::unique_ptr<platform::SerialDevice> open_serial(
        int com_port, const platform::SerialSettings& settings) override {
        auto device = std::make_unique<HoldingDevice>(TestRuntime::open_serial(com_port, settings));
        held = device.get();
        return device;
    }
    HoldingDevice* held = nullptr;
};

TEST_F(StartupTest, ComsendEmptyingTheTransmitQueueNeverDropsTheWordsJustWritten) {
    HoldingRuntime slow;
    test_support::ScopedRuntime on_slow_line(slow);
    auto window = make_form();
    app::Form1& f = *window;
    f.MSComm1.set_CommPort(3);
    f.MSComm1.set_Settings(std::string(zlink::LINK_LINE_SETTINGS));
    f.MSComm1.set_PortOpen(true);
    ASSERT_NE(slow.held, nullptr);

    // Two words back to back while the line has not sent anything yet: each comsend empties
    // the queue after its write, and both words must still go out, whole and in order.
    f.comsend(zlink::PORT_WAVE, zlink::WAVE_TEST_BEGIN);
    f.comsend(zlink::PORT_WAVE, 12.0f);
    EXPECT_EQ(f.MSComm1.OutBufferCount(), 8);
    EXPECT_TRUE(slow.port(3).written_bytes().empty());

    slow.held->release();
    EXPECT_EQ(slow.port(3).written_values(), (std::vector<float>{zlink::WAVE_TEST_BEGIN, 12.0f}));
    EXPECT_EQ(slow.port(3).written_bytes().size(), 8u);
    f.MSComm1.set_PortOpen(false);
}

TEST_F(StartupTest, ComsendToAPortThatDidNotOpenLosesTheWord) {
    rt.fail_open(3);
    app::Form1& f = start();
    EXPECT_NO_THROW(f.comsend(zlink::PORT_WAVE, 1.0f));
    EXPECT_TRUE(rt.port(3).written_bytes().empty());
    // The other boards still get theirs.
    f.comsend(zlink::PORT_CUR, 2.0f);
    EXPECT_EQ(rt.port(4).written_values().back(), 2.0f);
}

TEST_F(StartupTest, ReceiveHeadTakesOneWordPerEvent) {
    app::Form1& f = start();
    // Without a receive event the head leaves at once: nothing is read, the word is untouched.
    f.link_state.wave.value = 7.0f;
    rt.port(3).arrive({0x00, 0xA8, 0x96, 0x49});
    EXPECT_FALSE(f.receive_head(f.MSComm1, f.link_state.wave));
    EXPECT_EQ(f.link_state.wave.value, 7.0f);
    EXPECT_TRUE(f.link_state.wave.bytes.empty());
    EXPECT_EQ(f.MSComm1.InBufferCount(), 4);
    f.MSComm1.set_InBufferCount(0);

    std::vector<float> seen;
    f.MSComm1.OnComm = [&] {
        if (f.receive_head(f.MSComm1, f.link_state.wave)) seen.push_back(f.link_state.wave.value);
    };
    rt.port(3).arrive({0x00, 0xA8, 0x96, 0x49, 0x00, 0xA8});  // 1234176.0, then half a word
    rt.advance(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], 1234176.0f);
    EXPECT_EQ(f.link_state.wave.bytes, (Bytes{0x00, 0xA8, 0x96, 0x49}));
    rt.port(3).arrive({0x96, 0x49});
    rt.advance(1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], 1234176.0f);
}

TEST_F(StartupTest, ReceiveHeadWithLessThanAWordIsARunTimeError) {
    app::Form1& f = start();
    std::optional<int> error;
    f.MSComm4.OnComm = [&] {
        try {
            f.receive_head(f.MSComm4, f.link_state.current);
        } catch (const vb::RuntimeError& e) {
            error = e.number();
        }
    };
    rt.port(4).arrive({1, 2, 3, 4});
    rt.advance(1);
    ASSERT_FALSE(error);
    // The buffer is emptied before the read (as a start handler may do between the event and
    // its delivery, here inside the handler): the head finds no word to copy.
    f.MSComm4.OnComm = [&] {
        f.MSComm4.set_InBufferCount(0);
        try {
            f.receive_head(f.MSComm4, f.link_state.current);
        } catch (const vb::RuntimeError& e) {
            error = e.number();
        }
    };
    rt.port(4).arrive({0x00, 0xA8, 0x96, 0x49});
    rt.advance(1);
    EXPECT_EQ(error, vb::kSubscriptOutOfRange);
    EXPECT_TRUE(f.link_state.current.bytes.empty());
}

}  // namespace
}  // namespace app_test
