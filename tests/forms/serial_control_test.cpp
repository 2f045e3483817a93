#include "forms/serial_control.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "forms/errors.h"
#include "forms/form.h"
#include "platform/serial_tty.h"
#include "tests/support/pty_master.h"
#include "tests/support/read_in_seam.h"
#include "tests/support/test_runtime.h"
#include "tests/vb/error_of.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

class CommForm : public forms::Form {
  public:
    CommForm() : Form("CommForm") {
        MSComm4.OnComm = [this] {
            if (MSComm4.CommEvent() != 2) return;
            words.push_back(MSComm4.Input());
        };
    }
    void open(int port = 4) {
        MSComm4.set_InputMode(1);
        MSComm4.set_RThreshold(4);
        MSComm4.set_InputLen(4);
        MSComm4.set_CommPort(port);
        MSComm4.set_Settings("19200,n,8,1");
        MSComm4.set_PortOpen(true);
    }
    forms::SerialControl MSComm4{*this, "MSComm4"};
    std::vector<Bytes> words;
};

using vb_test::error_of;

TEST(SerialControl, OneReceiveEventPerFourBytesWhateverTheChunks) {
    struct Case {
        const char* what;
        std::vector<Bytes> chunks;
        std::vector<Bytes> words;
        int left;
    };
    const std::vector<Case> cases = {
        {"one word", {{1, 2, 3, 4}}, {{1, 2, 3, 4}}, 0},
        {"nine bytes in chunks",
         {{1, 2}, {3, 4, 5}, {6, 7, 8, 9}},
         {{1, 2, 3, 4}, {5, 6, 7, 8}},
         1},
        {"two words at once", {{1, 2, 3, 4, 5, 6, 7, 8}}, {{1, 2, 3, 4}, {5, 6, 7, 8}}, 0},
        {"three stray bytes", {{1, 2, 3}}, {}, 3},
    };
    for (const Case& c : cases) {
        test_support::ScopedRuntime rt;
        CommForm form;
        form.LoadForm();
        form.open();
        for (const Bytes& chunk : c.chunks) rt->port(4).arrive(chunk);
        rt->advance(1);
        EXPECT_EQ(form.words, c.words) << c.what;
        EXPECT_EQ(form.MSComm4.InBufferCount(), c.left) << c.what;
    }
}

TEST(SerialControl, AnEventFindingTheBufferEmptiedDoesNothing) {
    test_support::ScopedRuntime rt;
    CommForm form;
    form.LoadForm();
    form.open();
    {
        platform::EventGate::Scope handler(rt->gate());  // a handler is running
        rt->port(4).arrive({1, 2, 3, 4, 5, 6, 7, 8});
        form.MSComm4.set_InBufferCount(0);  // e.g. a start handler empties the buffer
        rt->port(4).arrive({9, 10, 11, 12});
    }
    rt->gate().deliver_if_idle();
    // Three events were posted; the first finds the new word, the other two find too little.
    EXPECT_EQ(form.words, (std::vector<Bytes>{{9, 10, 11, 12}}));
}

// Two board lines on one form: each receive event records its port and the word it read.
class TwoLineForm : public forms::Form {
  public:
    TwoLineForm() : Form("TwoLineForm") {
        MSComm2.OnComm = [this] { words.push_back({2, MSComm2.Input()}); };
        MSComm4.OnComm = [this] { words.push_back({4, MSComm4.Input()}); };
        LoadForm();
        for (forms::SerialControl* comm : {&MSComm2, &MSComm4}) {
            comm->set_InputMode(1);
            comm->set_RThreshold(4);
            comm->set_InputLen(4);
            comm->set_CommPort(comm == &MSComm2 ? 2 : 4);
            comm->set_Settings("19200,n,8,1");
            comm->set_PortOpen(true);
        }
    }
    forms::SerialControl MSComm2{*this, "MSComm2"};
    forms::SerialControl MSComm4{*this, "MSComm4"};
    std::vector<std::pair<int, Bytes>> words;
};

TEST(SerialControl, EmptyingTheBufferWithdrawsItsEventsSoLaterWordsKeepTheirOrder) {
    test_support::ScopedRuntime rt;
    TwoLineForm form;
    {
        platform::EventGate::Scope handler(rt->gate());  // a start handler is running
        rt->port(4).arrive({1, 1, 1, 1, 2, 2, 2});       // a stale word and 3 bytes of the next
        form.MSComm4.set_InBufferCount(0);               // the handler empties the buffer
        rt->port(2).arrive({5, 5, 5, 5});                // then the voltage board answers first
        rt->port(4).arrive({2, 6, 6, 6, 6});  // and the current board: the stale word's rest first
    }
    rt->gate().deliver_if_idle();
    EXPECT_EQ(form.words,
              (std::vector<std::pair<int, Bytes>>{{2, {5, 5, 5, 5}}, {4, {6, 6, 6, 6}}}));
    EXPECT_EQ(form.MSComm4.InBufferCount(), 0);
}

// A device that keeps what is written as pending output, to see that nothing is dropped, and
// holds what comes in on the line (`held`) until it is asked to hand it over, as a driver does
// while the program is busy. `comes_after_read_in` arrives on the line right after a read-in.
class SlowDevice : public platform::SerialDevice {
  public:
    SlowDevice(Bytes& line, Bytes& held, Bytes& comes_after_read_in, Receiver& receiver)
        : line_(line),
          held_(held),
          comes_after_read_in_(comes_after_read_in),
          receiver_(receiver) {}
    void write(std::span<const std::uint8_t> bytes) override {
        line_.insert(line_.end(), bytes.begin(), bytes.end());
    }
    std::size_t pending_output() const override { return line_.size(); }
    void set_receiver(Receiver receiver) override { receiver_ = std::move(receiver); }
    void collect_input() override {
        const Bytes bytes = std::exchange(held_, std::exchange(comes_after_read_in_, {}));
        if (receiver_ && !bytes.empty()) receiver_(bytes, platform::runtime().now_ms());
    }
    void close() override { closed = true; }
    bool closed = false;

  private:
    Bytes& line_;
    Bytes& held_;
    Bytes& comes_after_read_in_;
    Receiver& receiver_;
};

class SlowRuntime : public test_support::TestRuntime {
  public:
    std::unique_ptr<platform::SerialDevice> open_serial(int,
                                                        const platform::SerialSettings&) override {
        return std::make_unique<SlowDevice>(line, held, comes_after_read_in, receiver);
    }
    Bytes line;
    Bytes held;                 // what came on the line and waits with the device
    Bytes comes_after_read_in;  // what comes on the line just after the device was read
    platform::SerialDevice::Receiver receiver;  // hands bytes over, as they come, to the control
};

TEST(SerialControl, OutBufferCountZeroKeepsTheBytesWritten) {
    SlowRuntime runtime;
    test_support::ScopedRuntime installed(runtime);
    CommForm form;
    form.LoadForm();
    form.open();
    form.MSComm4.Output(Bytes{0x80, 0xA2, 0x96, 0x49});
    EXPECT_EQ(form.MSComm4.OutBufferCount(), 4);
    form.MSComm4.set_OutBufferCount(0);
    EXPECT_EQ(runtime.line, (Bytes{0x80, 0xA2, 0x96, 0x49}));
    EXPECT_EQ(form.MSComm4.OutBufferCount(), 4);
}

// A start handler clears the input, keeping the alarm words or not: the words that came on the
// line and still wait with the device are read in first and filtered like the buffer's own, so
// an alarm among them is delivered once the handler has returned and the stale words are gone.
// What comes on the line after the read-in is after the clearing: it stays with the device (the
// device is never told to throw input away) and reaches the program when it takes the line in.
TEST(SerialControl, ClearingReadsInWhatTheDeviceHoldsAndDropsNothingThatComesAfter) {
    const Bytes alarm = {9, 9, 9, 9};
    const Bytes later = {5, 5, 5, 5};
    const auto keep_alarm = [&](std::span<const std::uint8_t> word) {
        return Bytes(word.begin(), word.end()) == alarm;
    };
    struct Case {
        const char* what;
        bool keeping_alarms;  // ClearInputKeeping(alarm words), else InBufferCount = 0
        Bytes in_buffer;
        Bytes with_device;
        Bytes after_read_in;
        std::vector<Bytes> words;  // handled once the handler has returned
    };
    const Case cases[] = {
        {"alarm with the device",
         true,
         {1, 1, 1, 1},
         {2, 2, 2, 2, 9, 9, 9, 9, 3, 3, 3, 3},
         {},
         {alarm}},
        {"alarm in the buffer, stale words with the device",
         true,
         {9, 9, 9, 9},
         {2, 2, 2, 2},
         {},
         {alarm}},
        {"a word split between the two", true, {9, 9}, {9, 9, 4, 4, 4, 4}, {}, {alarm}},
        {"a word after the read-in",
         true,
         {1, 1, 1, 1},
         {2, 2, 2, 2, 9, 9, 9, 9},
         later,
         {alarm, later}},
        {"emptied, a word after the read-in",
         false,
         {1, 1, 1, 1},
         {2, 2, 2, 2, 9, 9, 9, 9},
         later,
         {later}},
        // The line carries no marker between words: a word the clearing finds in part is
        // judged whole once its rest has come, and the words after it are read in step.
        {"a word and a half, the rest and an alarm after",
         true,
         {},
         {1, 1, 1, 1, 2, 2},
         {2, 2, 9, 9, 9, 9, 5, 5, 5, 5},
         {alarm, later}},
        {"emptied, a word and a half, the rest and an alarm after",
         false,
         {1, 1, 1, 1},
         {2},
         {2, 2, 2, 9, 9, 9, 9, 5, 5, 5, 5},
         {alarm, later}},
        {"half an alarm, its rest after",
         true,
         {1, 1},
         {1, 1, 9, 9, 9},
         {9, 5, 5, 5, 5},
         {alarm, later}},
        {"emptied, half an alarm, its rest after", false, {}, {9, 9, 9}, {9, 5, 5, 5, 5}, {later}},
    };
    for (const Case& c : cases) {
        SlowRuntime runtime;
        test_support::ScopedRuntime installed(runtime);
        CommForm form;
        form.LoadForm();
        form.open();
        {
            platform::EventGate::Scope handler(runtime.gate());  // the start handler runs
            runtime.receiver(c.in_buffer, runtime.now_ms());
            runtime.held = c.with_device;
            runtime.comes_after_read_in = c.after_read_in;
            if (c.keeping_alarms) {
                form.MSComm4.ClearInputKeeping(keep_alarm);
            } else {
                form.MSComm4.set_InBufferCount(0);
            }
        }
        EXPECT_EQ(runtime.held, c.after_read_in) << c.what;
        form.MSComm4.CollectInput();  // the program takes in the line once it is free
        runtime.gate().deliver_if_idle();
        EXPECT_EQ(form.words, c.words) << c.what;
        EXPECT_TRUE(runtime.held.empty()) << c.what;
        EXPECT_EQ(form.MSComm4.InBufferCount(), 0) << c.what;
    }
}

// A word the clearing finds arriving is completed by the bytes that follow it at the line's
// pace. Bytes that sat alone longer, before the clearing or before the next bytes came (stray
// bytes after a board's last word), are a fragment that nothing completes: they are dropped,
// and the next word is read from its own first byte.
TEST(SerialControl, OnlyBytesAtTheLinesPaceCompleteAWordTheClearingFoundInPart) {
    const Bytes alarm = {9, 9, 9, 9};
    const Bytes word = {5, 5, 5, 5};
    const auto keep_alarm = [&](std::span<const std::uint8_t> bytes) {
        return Bytes(bytes.begin(), bytes.end()) == alarm;
    };
    const platform::Millis limit = forms::word_gap_limit_ms(platform::SerialSettings{});
    struct Arrival {
        platform::Millis after_ms;  // after the one before (or the clearing)
        Bytes bytes;
    };
    struct Case {
        const char* what;
        bool keeping_alarms;  // ClearInputKeeping(alarm words), else InBufferCount = 0
        std::vector<Arrival> before;
        platform::Millis cleared_after_ms;
        std::vector<Arrival> after;
        std::vector<Bytes> words;  // handled once the handler has returned
    };
    const Case cases[] = {
        {"an alarm arriving as it is cleared",
         true,
         {{0, {1, 1, 1, 1, 9, 9}}},
         0,
         {{1, {9, 9}}, {1, word}},
         {alarm, word}},
        {"an alarm arriving byte by byte",
         true,
         {{0, {9}}},
         1,
         {{1, {9}}, {1, {9}}, {1, {9}}, {500, word}},
         {alarm, word}},
        {"emptied as a word arrives",
         false,
         {{0, {1, 1, 1, 1, 2, 2, 2}}},
         1,
         {{1, {2}}, {100, word}},
         {word}},
        {"the rest at the limit", true, {{0, {9, 9}}}, 0, {{limit, {9, 9}}}, {alarm}},
        {"stray bytes long before the clearing", true, {{0, {9, 9, 9}}}, 1000, {{1, word}}, {word}},
        {"stray bytes long before emptying",
         false,
         {{0, {1, 1, 1, 1, 2, 2, 2}}},
         1000,
         {{500, word}},
         {word}},
        {"stray bytes just past the limit", true, {{0, {9, 9, 9}}}, limit + 1, {{0, word}}, {word}},
        {"stray bytes, the next word long after the clearing",
         true,
         {{0, {9, 9, 9}}},
         0,
         {{500, word}},
         {word}},
        {"a rest just past the limit starts a word",
         true,
         {{0, {9, 9}}},
         0,
         {{limit + 1, word}},
         {word}},
    };
    for (const Case& c : cases) {
        test_support::ScopedRuntime rt;
        CommForm form;
        form.LoadForm();
        form.open();
        {
            platform::EventGate::Scope handler(rt->gate());  // the start handler runs
            for (const Arrival& a : c.before) {
                rt->advance(a.after_ms);
                rt->port(4).arrive(a.bytes);
            }
            rt->advance(c.cleared_after_ms);
            if (c.keeping_alarms) {
                form.MSComm4.ClearInputKeeping(keep_alarm);
            } else {
                form.MSComm4.set_InBufferCount(0);
            }
            for (const Arrival& a : c.after) {
                rt->advance(a.after_ms);
                rt->port(4).arrive(a.bytes);
            }
        }
        rt->gate().deliver_if_idle();
        EXPECT_EQ(form.words, c.words) << c.what;
        EXPECT_EQ(form.MSComm4.InBufferCount(), 0) << c.what;
    }
}

// The control on a real line: the tty device over a pty, whose far end the test plays. The
// device has a seam after each read-in, where the test may make bytes arrive.
class TtyRuntime : public test_support::TestRuntime {
  public:
    std::unique_ptr<platform::SerialDevice> open_serial(
        int, const platform::SerialSettings& settings) override {
        auto device = platform::TtySerialDevice::open(far_end.slave_path(), settings);
        if (!device) return nullptr;
        tty = device.get();
        return std::make_unique<test_support::ReadInSeam>(std::move(device), [this] {
            if (after_read_in) after_read_in();
        });
    }
    test_support::PtyMaster far_end;
    platform::TtySerialDevice* tty = nullptr;
    std::function<void()> after_read_in;
};

// A board's word that arrives while a port's input is cleared, after the clearing has read in
// what had come and before it has dropped that, came after the clearing: it reaches the program
// once the handler has returned, every time. The seam puts it on the line there and waits until
// the line holds it.
TEST(SerialControl, AWordArrivingWhileTheInputIsClearedReachesTheProgramOnARealLine) {
    TtyRuntime runtime;
    ASSERT_TRUE(runtime.far_end.ok());
    test_support::ScopedRuntime installed(runtime);
    CommForm form;
    form.LoadForm();
    form.open();
    ASSERT_NE(runtime.tty, nullptr);
    const Bytes alarm = {9, 9, 9, 9};
    const Bytes stale = {1, 1, 1, 1};
    const auto keep_alarm = [&](std::span<const std::uint8_t> word) {
        return Bytes(word.begin(), word.end()) == alarm;
    };
    struct Clearing {
        const char* what;
        std::function<void()> clear;
    };
    const Clearing clearings[] = {
        {"cleared keeping alarms", [&] { form.MSComm4.ClearInputKeeping(keep_alarm); }},
        {"emptied", [&] { form.MSComm4.set_InBufferCount(0); }},
    };
    constexpr int kTries = 1000;
    for (const Clearing& clearing : clearings) {
        for (int attempt = 0; attempt < kTries; ++attempt) {
            ASSERT_TRUE(runtime.far_end.write(stale));
            ASSERT_TRUE(runtime.far_end.wait_until_held(stale.size()));
            bool armed = true;
            runtime.after_read_in = [&] {
                if (!std::exchange(armed, false)) return;
                ASSERT_TRUE(runtime.far_end.write(alarm));
                ASSERT_TRUE(runtime.far_end.wait_until_held(alarm.size()));
            };
            {
                platform::EventGate::Scope handler(runtime.gate());  // a start handler runs
                clearing.clear();
            }
            ASSERT_FALSE(armed) << clearing.what << ": the clearing read nothing in";
            form.MSComm4.CollectInput();  // the program takes in the line once it is free
            runtime.gate().deliver_if_idle();
            ASSERT_EQ(form.words, std::vector<Bytes>{alarm})
                << clearing.what << ", try " << attempt + 1 << " of " << kTries;
            form.words.clear();
        }
    }
}

TEST(SerialControl, PortErrorsAndClosing) {
    test_support::ScopedRuntime rt;
    CommForm form;
    form.LoadForm();
    // Sending to a closed port loses the bytes; emptying its buffers has nothing to do.
    EXPECT_EQ(error_of([&] { form.MSComm4.Output(Bytes{1}); }), 0);
    EXPECT_EQ(error_of([&] { form.MSComm4.Output("text"); }), 0);
    EXPECT_EQ(error_of([&] { form.MSComm4.set_OutBufferCount(0); }), 0);
    EXPECT_EQ(error_of([&] { form.MSComm4.set_InBufferCount(0); }), 0);
    EXPECT_EQ(error_of([&] { form.MSComm4.set_InBufferCount(1); }),
              forms::err::kInvalidPropertyValue);
    // Reading one is still an error.
    EXPECT_EQ(error_of([&] { form.MSComm4.Input(); }), forms::err::kPortNotOpen);
    EXPECT_EQ(error_of([&] { (void)form.MSComm4.InBufferCount(); }), forms::err::kPortNotOpen);
    rt->fail_open(3);
    EXPECT_EQ(error_of([&] { form.open(3); }), forms::err::kInvalidPortNumber);
    EXPECT_FALSE(form.MSComm4.PortOpen());
    form.open(4);
    EXPECT_TRUE(rt->port(4).is_open());
    EXPECT_EQ(error_of([&] { form.MSComm4.set_PortOpen(true); }), forms::err::kPortAlreadyOpen);
    EXPECT_EQ(error_of([&] { form.MSComm4.set_CommPort(2); }), forms::err::kPortAlreadyOpen);
    EXPECT_EQ(error_of([&] { form.MSComm4.set_Settings("19200,x,8,1"); }),
              forms::err::kInvalidPropertyValue);
    form.MSComm4.Output(Bytes{0x80, 0xA2, 0x96, 0x49});
    EXPECT_EQ(rt->port(4).written_bytes(), (Bytes{0x80, 0xA2, 0x96, 0x49}));

    rt->port(4).arrive({1, 2, 3, 4});  // an event waits ...
    form.MSComm4.set_PortOpen(false);  // ... but the port closes first
    EXPECT_FALSE(rt->port(4).is_open());
    rt->advance(1);
    EXPECT_TRUE(form.words.empty());
    form.MSComm4.Output(Bytes{9});  // closed again: lost
    EXPECT_EQ(rt->port(4).written_bytes(), (Bytes{0x80, 0xA2, 0x96, 0x49}));

    form.open(4);
    form.UnloadForm();  // unloading the form closes its ports
    EXPECT_FALSE(rt->port(4).is_open());
}

TEST(SerialControl, InputLenZeroTakesEverything) {
    test_support::ScopedRuntime rt;
    CommForm form;
    form.LoadForm();
    form.open();
    form.MSComm4.OnComm = nullptr;
    form.MSComm4.set_InputLen(0);
    rt->port(4).arrive({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(form.MSComm4.Input(), (Bytes{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(form.MSComm4.InBufferCount(), 0);
}

TEST(SerialControl, BytesBeyondTheFullInputBufferAreCountedAsLost) {
    test_support::ScopedRuntime rt;
    CommForm form;
    form.LoadForm();
    form.open();
    form.MSComm4.OnComm = nullptr;
    const std::size_t limit = forms::SerialControl::kInBufferLimit;
    rt->port(4).arrive(Bytes(limit - 4, 7));
    EXPECT_EQ(form.MSComm4.LostBytes(), 0u);
    rt->port(4).arrive(Bytes(10, 8));  // 4 fit, 6 do not
    EXPECT_EQ(form.MSComm4.InBufferCount(), static_cast<int>(limit));
    EXPECT_EQ(form.MSComm4.LostBytes(), 6u);
    form.MSComm4.set_PortOpen(false);
    form.open();  // a port opened again starts counting anew
    EXPECT_EQ(form.MSComm4.LostBytes(), 0u);
}

}  // namespace
