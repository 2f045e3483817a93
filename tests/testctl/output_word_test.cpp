#include "testctl/output_word.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "tests/support/fake_output.h"

namespace {

using test_support::OutputCall;
using testctl::OutputWrite;

TEST(OutputWord, GoesThroughThePathIoModeNamesOnly) {
    struct Case {
        std::int16_t io_mode;
        std::vector<OutputCall> expected;
    };
    const Case cases[] = {
        {0, {}},  {1, {{"level", 0x10000, 0xFF, 0xF2}}}, {2, {{"port", 0x378, 0xF2, 1}}}, {3, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        std::vector<OutputCall> log;
        test_support::FakeBoardLibrary board(log);
        test_support::FakeParallelPort port(log);
        EXPECT_EQ(testctl::write_output_word(c.io_mode, {&board, &port},
                                             testctl::OUTPUT_WORD_PT_PRECHECK),
                  OutputWrite::Written)
            << "io_mode " << c.io_mode;
        EXPECT_EQ(log, c.expected) << "io_mode " << c.io_mode;
    }
}

// A board library that answers every level with `status`, and a port that refuses.
class RefusingBoard : public test_support::FakeBoardLibrary {
  public:
    RefusingBoard(std::vector<OutputCall>& log, platform::EApiStatus status)
        : FakeBoardLibrary(log), status_(status) {}
    platform::EApiStatus gpio_set_level(std::uint32_t id, std::uint32_t mask,
                                        std::uint32_t level) override {
        (void)FakeBoardLibrary::gpio_set_level(id, mask, level);
        return status_;
    }

  private:
    platform::EApiStatus status_;
};

class RefusingPort : public test_support::FakeParallelPort {
  public:
    using FakeParallelPort::FakeParallelPort;
    bool set_port_val(std::uint16_t port, std::uint32_t value, int size) override {
        (void)FakeParallelPort::set_port_val(port, value, size);
        return false;
    }
};

TEST(OutputWord, AWordThePathDoesNotTakeIsReportedAsFailed) {
    std::vector<OutputCall> log;
    RefusingBoard busy_board(log, 0xFFFFF0FF);  // the library's lock not had in time
    RefusingPort port(log);
    EXPECT_EQ(testctl::write_output_word(testctl::IO_MODE_GPIO, {&busy_board, &port}, 0xFF),
              OutputWrite::Failed);
    EXPECT_EQ(testctl::write_output_word(testctl::IO_MODE_PARPORT, {&busy_board, &port}, 0xFF),
              OutputWrite::Failed);
    EXPECT_EQ(log.size(), 2u);
}

TEST(OutputWord, WhatIsNoLongerWantedOnceThePathIsHeldIsWithheld) {
    std::vector<OutputCall> log;
    test_support::FakeBoardLibrary board(log);
    test_support::FakeParallelPort port(log);
    EXPECT_EQ(testctl::write_output_word(testctl::IO_MODE_GPIO, {&board, &port}, 0xF0,
                                         [] { return false; }),
              OutputWrite::Withheld);
    EXPECT_TRUE(log.empty());
}

TEST(OutputWord, AWordNoLongerWantedRightAfterItWentOutIsTakenBackAtOnce) {
    struct Case {
        std::int16_t io_mode;
        std::vector<OutputCall> expected;
    };
    const Case cases[] = {
        {testctl::IO_MODE_GPIO, {{"level", 0x10000, 0xFF, 0xF0}, {"level", 0x10000, 0xFF, 0xFF}}},
        {testctl::IO_MODE_PARPORT, {{"port", 0x378, 0xF0, 1}, {"port", 0x378, 0xFF, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<OutputCall> log;
        test_support::FakeBoardLibrary board(log);
        test_support::FakeParallelPort port(log);
        int looks = 0;
        // Wanted before the word, no longer once it has gone out.
        const auto look = [&] { return ++looks == 1; };
        EXPECT_EQ(testctl::write_output_word(c.io_mode, {&board, &port}, 0xF0, look),
                  OutputWrite::TakenBack)
            << "io_mode " << c.io_mode;
        EXPECT_EQ(log, c.expected) << "io_mode " << c.io_mode;
        EXPECT_EQ(looks, 2) << "io_mode " << c.io_mode;
    }
    // A word the path did not take is not looked at again: there is nothing to take back.
    std::vector<OutputCall> log;
    RefusingBoard busy_board(log, 0xFFFFF0FF);
    test_support::FakeParallelPort port(log);
    int looks = 0;
    EXPECT_EQ(testctl::write_output_word(testctl::IO_MODE_GPIO, {&busy_board, &port}, 0xF0,
                                         [&] { return ++looks == 1; }),
              OutputWrite::Failed);
    EXPECT_EQ(looks, 1);
    EXPECT_EQ(log.size(), 1u);
}

// A take-back the path refuses leaves the word out and the idle word owed; the retry writes it,
// and a later word that went out settles it instead: the retry never overwrites that word.
TEST(OutputWord, ATakeBackThePathRefusesIsOwedAndTheRetryNeverOverwritesALaterWord) {
    std::vector<OutputCall> log;
    test_support::FakeBoardLibrary board(log);
    test_support::FakeParallelPort port(log);
    bool refuse_idle = true;
    board.level_status = [&](std::uint32_t level) {
        return level == 0xFF && refuse_idle ? platform::EApiStatus{0xFFFFF0FF} : 0;
    };
    testctl::OutputPathState state;
    int looks = 0;
    EXPECT_EQ(
        testctl::write_output_word(
            testctl::IO_MODE_GPIO, {&board, &port}, 0xF0, [&] { return ++looks == 1; }, &state),
        OutputWrite::TakeBackRefused);
    EXPECT_EQ(state.last_word(), std::optional<std::uint8_t>{0xF0});
    EXPECT_TRUE(state.idle_needed());
    EXPECT_TRUE(state.owe_idle());  // as the window owes it: the retry starts

    EXPECT_FALSE(testctl::retry_owed_idle_word(testctl::IO_MODE_GPIO, {&board, &port}, state));
    refuse_idle = false;
    EXPECT_TRUE(testctl::retry_owed_idle_word(testctl::IO_MODE_GPIO, {&board, &port}, state));
    EXPECT_EQ(state.last_word(), std::optional<std::uint8_t>{0xFF});
    EXPECT_FALSE(state.idle_needed());

    // Owed again, then a later word goes out before the retry's turn.
    refuse_idle = true;
    EXPECT_TRUE(state.owe_idle());
    EXPECT_EQ(testctl::write_output_word(testctl::IO_MODE_GPIO, {&board, &port}, 0xF2, {}, &state),
              OutputWrite::Written);
    const std::size_t before = log.size();
    EXPECT_TRUE(testctl::retry_owed_idle_word(testctl::IO_MODE_GPIO, {&board, &port}, state));
    EXPECT_EQ(log.size(), before);
    EXPECT_EQ(state.last_word(), std::optional<std::uint8_t>{0xF2});
}

// The looks before and after the word are asked with the path held: another writer (the forced
// end's last word on its own thread), come at either look, cannot come between the looks and
// the word, nor between a word and the idle word that takes it back, and comes after them.
TEST(OutputWord, TheLookAndTheWordAreOneStepOfThePath) {
    struct Case {
        int other_comes_at_look;  // 1 before the word, 2 after it
        bool wanted_after;
        OutputWrite outcome;
        std::vector<std::uint32_t> levels;
    };
    const Case cases[] = {
        {1, true, OutputWrite::Written, {0xF0, 0xFB}},
        {2, true, OutputWrite::Written, {0xF0, 0xFB}},
        {2, false, OutputWrite::TakenBack, {0xF0, 0xFF, 0xFB}},
    };
    for (const Case& c : cases) {
        std::vector<OutputCall> log;
        test_support::FakeBoardLibrary board(log);
        test_support::FakeParallelPort port(log);
        std::thread other;
        std::mutex m;
        std::condition_variable started;
        bool other_started = false;
        int looks = 0;
        const auto look = [&] {
            if (++looks == c.other_comes_at_look) {
                other = std::thread([&] {
                    {
                        std::lock_guard lock(m);
                        other_started = true;
                        started.notify_all();
                    }
                    (void)testctl::write_output_word(testctl::IO_MODE_GPIO, {&board, &port}, 0xFB);
                });
                std::unique_lock lock(m);
                started.wait(lock, [&] { return other_started; });
            }
            return looks == 1 || c.wanted_after;
        };
        EXPECT_EQ(testctl::write_output_word(testctl::IO_MODE_GPIO, {&board, &port}, 0xF0, look),
                  c.outcome);
        other.join();
        std::vector<std::uint32_t> levels;
        for (const OutputCall& call : log) levels.push_back(call.c);
        EXPECT_EQ(levels, c.levels) << "the other writer at look " << c.other_comes_at_look;
    }
}

}  // namespace
