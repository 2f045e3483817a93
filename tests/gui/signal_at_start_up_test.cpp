// A termination signal at any moment of the start-up on the Qt runtime (inside the window's
// load, before it shows; while the identity handshake runs, the start-up word 0xFB on the
// output; after it): the program ends, and the last output word before the output path is
// released is the idle one, every time.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/form1.h"
#include "link/link_codes.h"
#include "testctl/output_word.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/program_on_lines.h"

namespace {

using zlink::Board;

constexpr int kWaitMs = 5000;

enum class Phase {
    InTheLoad,        // raised while the load writes its `delay`-th output word (1 or 2)
    FromTheLaunch,    // `delay` ms after the start-up began
    QueryUnanswered,  // `delay` ms after the identity query went out, no reply given
    AfterTheReply,    // `delay` ms after the identity reply was taken
};

struct Moment {
    const char* name;
    Phase phase;
    int delay;
};

const Moment kMoments[] = {
    {"AtTheLoadsIdleWord", Phase::InTheLoad, 1},
    {"AtTheLoadsStartUpWord", Phase::InTheLoad, 2},
    {"AtTheLaunch", Phase::FromTheLaunch, 0},
    {"TenMsAfterTheLaunch", Phase::FromTheLaunch, 10},
    {"FortyMsAfterTheLaunch", Phase::FromTheLaunch, 40},
    {"EightyMsAfterTheLaunch", Phase::FromTheLaunch, 80},
    {"HundredTwentyMsAfterTheLaunch", Phase::FromTheLaunch, 120},
    {"HundredFiftyMsAfterTheLaunch", Phase::FromTheLaunch, 150},
    {"AtTheQuery", Phase::QueryUnanswered, 0},
    {"TenMsAfterTheQuery", Phase::QueryUnanswered, 10},
    {"FiftyMsAfterTheQuery", Phase::QueryUnanswered, 50},
    {"HundredMsAfterTheQuery", Phase::QueryUnanswered, 100},
    {"TwoHundredMsAfterTheQuery", Phase::QueryUnanswered, 200},
    {"FourHundredMsAfterTheQuery", Phase::QueryUnanswered, 400},
    {"AtTheReply", Phase::AfterTheReply, 0},
    {"TenMsAfterTheReply", Phase::AfterTheReply, 10},
    {"FiftyMsAfterTheReply", Phase::AfterTheReply, 50},
    {"HundredMsAfterTheReply", Phase::AfterTheReply, 100},
    {"TwoHundredMsAfterTheReply", Phase::AfterTheReply, 200},
    {"SixHundredMsAfterTheReply", Phase::AfterTheReply, 600},
};

class SignalAtStartUp : public gui_test::ProgramOnLines,
                        public ::testing::WithParamInterface<Moment> {
  protected:
    void SetUp() override {
        gui_test::ProgramOnLines::SetUp();
        // The orderly end is what is checked here: on a loaded machine the start-up may take
        // longer than the grace time, and a forced end would end the test program itself.
        close_on_signal.reset();
        termination.reset();  // one set of handlers at a time
        termination = std::make_unique<platform::TerminationSignals>(std::function<void()>{},
                                                                     std::chrono::hours(1));
        ASSERT_TRUE(termination->installed());
        close_on_signal = std::make_unique<gui::CloseOnSignal>(*termination, [this] {
            if (form) shell->end_from_outside(*form);
        });
    }
    void TearDown() override {
        if (signaller_.joinable()) signaller_.join();
        gui_test::ProgramOnLines::TearDown();
    }
    // SIGTERM from a thread of the test, `delay` ms from now.
    void signal_after(int delay) {
        signaller_ = std::thread([delay] {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            ::kill(::getpid(), SIGTERM);
        });
    }
    bool query_heard() {
        for (float word : heard(Board::Cur)) {
            if (word == zlink::CUR_QUERY_MODEL) return true;
        }
        return false;
    }

    std::thread signaller_;
};

TEST_P(SignalAtStartUp, TheProgramEndsWithTheOutputIdle) {
    const Moment& m = GetParam();
    form = make_form();
    answer_every_box();
    int words = 0;
    if (m.phase == Phase::InTheLoad) {
        board.on_level = [&](std::uint32_t) {
            if (++words == m.delay) ::raise(SIGTERM);
        };
    }
    if (m.phase == Phase::FromTheLaunch) signal_after(m.delay);
    ASSERT_TRUE(shell->start(*form));

    if (m.phase == Phase::QueryUnanswered || m.phase == Phase::AfterTheReply) {
        ASSERT_TRUE(gui_test::wait_until([&] { return query_heard(); }, kWaitMs))
            << "no identity query";
        if (m.phase == Phase::QueryUnanswered) {
            signal_after(m.delay);
        } else {
            ASSERT_TRUE(cur.write(test_support::words_to_bytes(
                {zlink::CUR_MODEL_REPLY, static_cast<float>(zlink::MODEL_FULL)})));
            ASSERT_TRUE(
                gui_test::wait_until([&] { return form->yjbm == zlink::MODEL_FULL; }, kWaitMs))
                << "the identity reply was not taken";
            signal_after(m.delay);
        }
    }

    ASSERT_TRUE(gui_test::wait_until([&] { return form->program_ended(); }, kWaitMs))
        << "the program did not end";
    // The output path was opened (the board library) and released last; the word before the
    // release is the idle one.
    ASSERT_GE(output_log.size(), 2u);
    EXPECT_EQ(output_log.back(), test_support::OutputCall{"uninit"});
    const test_support::OutputCall& last_word = output_log[output_log.size() - 2];
    EXPECT_EQ(last_word.what, "level");
    EXPECT_EQ(last_word.c, testctl::OUTPUT_WORD_IDLE) << std::hex << last_word.c;
}

INSTANTIATE_TEST_SUITE_P(StartUp, SignalAtStartUp, ::testing::ValuesIn(kMoments),
                         [](const ::testing::TestParamInfo<Moment>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
