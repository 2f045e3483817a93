/*
 * Checks the virtual serial lines and the order in which words, operator input and sleeping
 * handlers meet. Bytes reach a port at a set virtual time; a receiver joins them into 4-byte words
 * and posts events, which the gate hands over one after another. Handlers note the value and the
 * clock, so the lists show the time of handling, which is later than the arrival when another
 * handler was asleep. The last test closes the loop, with a simulated board answering each write.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_runtime.h"

namespace {

using platform::Millis;
using test_support::TestRuntime;
using test_support::words_to_bytes;
using Bytes = std::vector<std::uint8_t>;

// A stand-in for a serial control: collects bytes as the line brings them and posts one event
// per complete 4-byte word; each event takes one word and the rest stays queued.
class WordReceiver {
  public:
    // The port must be free, since a refused open gives a null device. The callbacks hold `this`,
    // so the receiver has to stay where it was built for as long as bytes or events can reach it.
    WordReceiver(TestRuntime& rt, int com, std::function<void(float)> on_word)
        : rt_(rt), on_word_(std::move(on_word)) {
        device_ = rt.open_serial(com, platform::SerialSettings{});
        device_->set_receiver([this](std::span<const std::uint8_t> bytes, platform::Millis) {
            buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
            post_if_due();
        });
    }

    void send(float value) { device_->write(words_to_bytes({value})); }

  private:
    // Keeps at most one event outstanding. It is called on each arrival and again from the event
    // itself, so 8 bytes that come together are worked off as two events, the second posted when
    // the first begins.
    void post_if_due() {
        if (event_posted_ || buffer_.size() < 4) return;
        event_posted_ = true;
        rt_.post([this] {
            // Cleared first, or the call below would return at once and the words still in the
            // buffer would wait for an event that never comes.
            event_posted_ = false;
            // Copied to a vector because a deque's bytes need not lie side by side, as memcpy
            // requires. The word leaves the buffer before its handler runs, so a nested delivery
            // cannot take it twice.
            Bytes word(buffer_.begin(), buffer_.begin() + 4);
            buffer_.erase(buffer_.begin(), buffer_.begin() + 4);
            float value;
            std::memcpy(&value, word.data(), 4);
            // Posted before the handler runs, so a word already in the buffer takes its place in
            // the queue ahead of whatever arrives while the handler sleeps.
            post_if_due();
            on_word_(value);
        });
    }

    TestRuntime& rt_;
    std::function<void(float)> on_word_;
    std::unique_ptr<platform::SerialDevice> device_;
    // Bytes not yet handed on, oldest first; the end may be part of a word.
    std::deque<std::uint8_t> buffer_;
    // True from the post until that event starts; arrivals in between only add to the buffer.
    bool event_posted_ = false;
};

// One handled word, with the clock at its handling. A `com` of 0 stands for no port: it marks the
// end of a handler's sleep.
struct Seen {
    int com;
    float value;
    Millis time;
    bool operator==(const Seen&) const = default;
};

TEST(VirtualSerial, WrittenBytesAreRecordedWithTheirTimesAndReadAsLinkWords) {
    TestRuntime rt;
    auto device = rt.open_serial(3, platform::SerialSettings{});
    ASSERT_TRUE(device);
    device->write(words_to_bytes({1234000.0f}));
    rt.advance(100);
    // Words follow the byte count, not the writes: 00 A8 here and 96 49 from the next write make
    // 0x4996A800, low byte first, which is 1234176.0.
    const Bytes half{0x00, 0xA8};
    device->write(half);
    device->write(Bytes{0x96, 0x49, 0x01});  // a stray byte completes no word
    const auto& port = rt.port(3);
    EXPECT_EQ(port.written_bytes(), (Bytes{0x80, 0xA2, 0x96, 0x49, 0x00, 0xA8, 0x96, 0x49, 0x01}));
    ASSERT_EQ(port.written_words().size(), 2u);
    EXPECT_EQ(port.written_words()[0].value, 1234000.0f);
    EXPECT_EQ(port.written_words()[0].time, 0);
    EXPECT_EQ(port.written_words()[1].value, 1234176.0f);
    EXPECT_EQ(port.written_words()[1].time, 100);
    // The virtual line takes bytes at once, so nothing is left waiting to go out.
    EXPECT_EQ(device->pending_output(), 0u);
}

TEST(VirtualSerial, OpeningFollowsTheTestsWishesAndOnePortHasOneOwner) {
    TestRuntime rt;
    rt.fail_open(2);
    EXPECT_EQ(rt.open_serial(2, platform::SerialSettings{}), nullptr);

    platform::SerialSettings settings;
    ASSERT_TRUE(platform::SerialSettings::parse("9600,e,7,2", settings));
    auto first = rt.open_serial(4, settings);
    ASSERT_TRUE(first);
    EXPECT_EQ(rt.open_serial(4, platform::SerialSettings{}), nullptr) << "the port is in use";
    first->close();
    auto again = rt.open_serial(4, platform::SerialSettings{});
    ASSERT_TRUE(again);
    const auto& opened = rt.port(4).opened_settings();
    // The refused open in between leaves no entry; only the two that succeeded are listed.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].baud, 9600);
    EXPECT_EQ(opened[0].parity, 'e');
    EXPECT_EQ(opened[0].data_bits, 7);
    EXPECT_EQ(opened[0].stop_bits, 2);
    EXPECT_EQ(opened[1].baud, 19200);

    // The port is open again under another device, so this write must not slip through to the new
    // owner's line.
    first->write(Bytes{1, 2, 3, 4});  // a closed device sends nothing
    EXPECT_TRUE(rt.port(4).written().empty());
    // Destroying a device frees its port just as close() does. Bytes that arrive afterwards are
    // counted as lost.
    again.reset();
    EXPECT_FALSE(rt.port(4).is_open());
    rt.port(4).arrive(Bytes{1, 2, 3, 4});
    EXPECT_EQ(rt.port(4).lost_bytes(), 4u);
}

TEST(VirtualSerial, WordsOfSeveralPortsAreHandledInArrivalOrderAndPiecesAreJoined) {
    TestRuntime rt;
    std::vector<Seen> seen;
    WordReceiver wave(rt, 3, [&](float v) { seen.push_back({3, v, rt.now_ms()}); });
    WordReceiver cur(rt, 4, [&](float v) { seen.push_back({4, v, rt.now_ms()}); });
    const Bytes word = words_to_bytes({7.5f});
    // Half a word posts nothing. 7.5 counts as arrived at 40, when its second half comes.
    rt.port(4).arrive_at(30, {word[0], word[1]});
    rt.port(3).arrive_at(20, words_to_bytes({1.0f}));
    rt.port(4).arrive_at(40, {word[2], word[3]});
    // Also due at 40, but scheduled after the other port's bytes, so 2.0 is handled after 7.5.
    rt.port(3).arrive_at(40, words_to_bytes({2.0f}));
    rt.port(4).arrive_at(60, words_to_bytes({8.0f, 9.0f}));  // two words at once: two events
    rt.advance(100);
    EXPECT_EQ(seen,
              (std::vector<Seen>{
                  {3, 1.0f, 20}, {4, 7.5f, 40}, {3, 2.0f, 40}, {4, 8.0f, 60}, {4, 9.0f, 60}}));
}

TEST(VirtualSerial, WordsArrivingWhileAHandlerSleepsAreHandledAfterItInArrivalOrder) {
    TestRuntime rt;
    std::vector<Seen> seen;
    WordReceiver volt(rt, 2, [&](float v) { seen.push_back({2, v, rt.now_ms()}); });
    WordReceiver cur(rt, 4, [&](float v) {
        seen.push_back({4, v, rt.now_ms()});
        // Only the first word sleeps, from 10 to 110. The words of 50 and 60 are received
        // meanwhile, but their events wait and are all handled at 110; the word of 130 comes after
        // the sleep and is handled on time.
        if (v == 1.0f) {
            rt.sleep(100);  // a pause between two link words
            seen.push_back({0, 0.0f, rt.now_ms()});
        }
    });
    rt.port(4).arrive_at(10, words_to_bytes({1.0f}));
    rt.port(2).arrive_at(50, words_to_bytes({2.0f}));
    rt.port(4).arrive_at(60, words_to_bytes({3.0f, 4.0f}));
    rt.port(2).arrive_at(130, words_to_bytes({5.0f}));
    rt.advance(200);
    EXPECT_EQ(seen, (std::vector<Seen>{{4, 1.0f, 10},
                                       {0, 0.0f, 110},  // the handler ends before anything else
                                       {2, 2.0f, 110},
                                       {4, 3.0f, 110},
                                       {4, 4.0f, 110},
                                       {2, 5.0f, 130}}));
    ASSERT_EQ(rt.sleeps().size(), 1u);
    EXPECT_EQ(rt.sleeps()[0].time, 10);
    EXPECT_EQ(rt.sleeps()[0].ms, 100);
}

TEST(VirtualSerial, DoEventsInsideAHandlerDeliversWhatArrivedDuringItsSleep) {
    TestRuntime rt;
    std::vector<float> seen;
    WordReceiver volt(rt, 2, [&](float v) { seen.push_back(v); });
    rt.port(2).arrive_at(50, words_to_bytes({2.0f}));
    rt.post([&] {
        rt.sleep(100);
        EXPECT_TRUE(seen.empty());
        // Delivers from within the running handler, so other handlers can run nested here, in the
        // middle of this one.
        rt.do_events();
        EXPECT_EQ(seen, (std::vector<float>{2.0f}));
    });
    rt.advance(0);
    // Still one entry: the nested delivery used the event up, and it does not come again after the
    // handler.
    EXPECT_EQ(seen, (std::vector<float>{2.0f}));
}

TEST(VirtualSerial, AWatchingSleepEndsWhenWhatItWaitsForHasComeAndNoEarlier) {
    // What a pause is cut by: the arrival of a word, the operator's input, or something already
    // waiting when it begins; otherwise it lasts its whole time. Nothing is delivered in it.
    struct Case {
        const char* what;
        Millis word_at;    // a word arrives on COM2 (-1: none)
        Millis input_at;   // the operator's input (-1: none)
        Millis cut_after;  // how long the sleep lasts, from its beginning at 10
        bool cut;
    };
    const Case cases[] = {
        {"nothing comes", -1, -1, 100, false},
        {"a word in the pause", 40, -1, 30, true},
        {"the operator in the pause", -1, 75, 65, true},
        {"the operator before the word", 60, 30, 20, true},
        {"a word already waiting", 5, -1, 0, true},
        {"both after the pause", 150, 120, 100, false},
    };
    for (const Case& c : cases) {
        TestRuntime rt;
        std::vector<float> seen;
        int clicks = 0;
        WordReceiver volt(rt, 2, [&](float v) { seen.push_back(v); });
        if (c.word_at >= 0) rt.port(2).arrive_at(c.word_at, words_to_bytes({7.0f}));
        if (c.input_at >= 0) {
            rt.operator_input_at(c.input_at, {platform::OperatorInput::Kind::Click, "Stop", -1, 0},
                                 [&] { ++clicks; });
        }
        bool cut = false;
        rt.post([&] {
            // Takes the clock to 10 without delivering, so in the case with a word at 5 its event
            // is already waiting when the watched sleep begins.
            rt.sleep(10);
            // The watched sleep runs from 10 to 110 at most. A word at 40 ends it after 30 ms and
            // a click at 75 after 65 ms, since both wait at the gate; 120 and 150 come too late to
            // cut it.
            cut = rt.sleep_unless(100, [&] { return rt.gate().pending() > 0; });
            EXPECT_TRUE(seen.empty()) << c.what;
            EXPECT_EQ(clicks, 0) << c.what;
        });
        rt.advance(0);
        EXPECT_EQ(cut, c.cut) << c.what;
        ASSERT_EQ(rt.sleeps().size(), 2u) << c.what;
        EXPECT_EQ(rt.sleeps()[1].time, 10) << c.what;
        // The record holds the time really slept, not the 100 ms asked for.
        EXPECT_EQ(rt.sleeps()[1].ms, c.cut_after) << c.what;
        // Long enough for the latest word, at 150, and proof that a cut sleep loses nothing: what
        // ended it is still delivered.
        rt.advance(200);
        EXPECT_EQ(seen.size(), c.word_at >= 0 ? 1u : 0u) << c.what;
        EXPECT_EQ(clicks, c.input_at >= 0 ? 1 : 0) << c.what;
    }
}

TEST(VirtualSerial, TheOperatorsInputRunsAheadOfWordsThatWereQueuedBeforeIt) {
    TestRuntime rt;
    std::vector<std::string> seen;
    WordReceiver cur(rt, 4, [&](float v) {
        seen.push_back("word " + std::to_string(static_cast<int>(v)));
        if (v == 1.0f) rt.sleep(100);  // the next words come and wait meanwhile
    });
    rt.port(4).arrive_at(10, words_to_bytes({1.0f}));
    rt.port(4).arrive_at(20, words_to_bytes({2.0f, 3.0f}));
    // Word 1 sleeps from 10 to 110 and the click comes at 50. It does not break into the running
    // handler, but passes word 2, which has been queued since 20.
    rt.operator_input_at(50, {}, [&] { seen.push_back("click"); });
    rt.advance(200);
    EXPECT_EQ(seen, (std::vector<std::string>{"word 1", "click", "word 2", "word 3"}));
}

TEST(VirtualSerial, ASimulatedBoardSeesEachWriteAndAnswersAfterItsDelay) {
    TestRuntime rt;
    // The board answers every word v with v + 1, 20 ms later.
    std::vector<Millis> write_times;
    rt.port(4).on_write([&](std::span<const std::uint8_t> bytes, Millis time) {
        EXPECT_EQ(bytes.size(), 4u);
        write_times.push_back(time);
        // Runs during the write itself, so the answer is timed from the moment of writing.
        rt.port(4).arrive_words_after(20, {rt.port(4).written_values().back() + 1.0f});
    });
    std::vector<Seen> seen;
    // The handler needs the receiver that is still being built, so it goes through a pointer. The
    // pointer must be set before the first send, as no word can arrive earlier.
    WordReceiver* cur_ptr = nullptr;
    WordReceiver cur(rt, 4, [&](float v) {
        seen.push_back({4, v, rt.now_ms()});
        // The pause sets the rhythm: the word of 20 is answered at 120, and the board replies at
        // 140, so each round takes 100 + 20 ms.
        rt.sleep(100);
        // Ends the exchange at 5; without the limit it would go on for the whole advance.
        if (v < 5.0f) cur_ptr->send(v);
    });
    cur_ptr = &cur;
    cur.send(1.0f);
    rt.advance(1000);
    EXPECT_EQ(seen,
              (std::vector<Seen>{{4, 2.0f, 20}, {4, 3.0f, 140}, {4, 4.0f, 260}, {4, 5.0f, 380}}));
    EXPECT_EQ(write_times, (std::vector<Millis>{0, 120, 240, 360}));
}

}  // namespace
