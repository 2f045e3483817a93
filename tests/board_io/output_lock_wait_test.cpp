// The output word through the real board library, on the simulated embedded controller, while
// another process holds the library's machine-wide lock: a switch-on that cannot have it is
// refused with its message and the test ends with nothing switched on; the idle word of a stop
// and of the program's end is tried again until it goes out, once the lock is free, whatever
// box is open meanwhile, and an event waits for the lock at most once; the program's end lets
// the path go only with the output idle when it can be written; a take-back the path refuses is
// owed as any idle word; start-up waits a few seconds for a busy controller.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/link_codes.h"
#include "sim/ec/controller.h"
#include "sim/ec/sim_registry.h"
#include "testctl/busy_controller.h"
#include "testctl/output_word.h"
#include "tests/support/lock_file_holder.h"
#include "tests/support/program/program_harness.h"
#include "tests/support/program/set_tests.h"
#include "tests/support/virtual_serial_port.h"

extern "C" int kelvra_ec_sim_gpio_levels(void);
extern "C" int kelvra_ec_sim_gpio_outputs(void);

namespace board_io_test {
namespace {

using test_support::BoardCall;

constexpr const char* kController = "kind=16,fw=10.00.00.00";
constexpr const char* kExportMutex = "TAVI_MUTEX_EC";
constexpr std::uint32_t kBusy = 0xFFFFF0FF;  // the library's failure status

class OutputLockWait : public test_support::ProgramHarness {
  protected:
    void SetUp() override {
        ::setenv("KELVRA_EC_SIM", kController, 1);
        sim::ec::install(kController);
    }
    void TearDown() override {
        other_.reset();
        try {
            (void)second_binding().lib_uninitialize();
        } catch (const vb::RuntimeError&) {
        }
    }

    // The window started on the library, the identity time-out passed (output idle), `test`
    // selected. Every output word the library refuses counts; once `release_after` of them
    // have been refused, the other process lets the lock go.
    app::Form1& started(const test_support::SetTest& test) {
        app::Form1& f = loaded();
        rt.advance(600);
        EXPECT_EQ(f.io_mode, testctl::IO_MODE_GPIO);
        EXPECT_EQ(kelvra_ec_sim_gpio_levels(), 0xFF);
        test_support::select(f, test);
        return f;
    }
    // The window on the library, loaded; `on_call_` sees every call as it is recorded.
    app::Form1& loaded() {
        app::Form1& f = make_form_on_board_library([this](BoardCall& call) {
            if (call.what == "level" && call.status != 0 && ++refused_ == release_after_ &&
                other_) {
                other_->release();
            }
            call.levels = kelvra_ec_sim_gpio_levels();
            call.outputs = kelvra_ec_sim_gpio_outputs();
            if (on_call_) on_call_(call);
        });
        f.LoadForm();
        return f;
    }
    void hold_the_lock(int release_after = 0) {
        release_after_ = release_after;
        refused_ = 0;
        other_ = std::make_unique<test_support::LockFileHolder>(locks_.lock_file(kExportMutex));
        ASSERT_TRUE(other_->held());
    }
    void let_the_lock_go() { other_->release(); }
    std::vector<std::string> boxes_since(std::size_t from) const {
        std::vector<std::string> texts;
        for (std::size_t i = from; i < rt.message_boxes().size(); ++i) {
            texts.push_back(rt.message_boxes()[i].text);
        }
        return texts;
    }
    // The output words that went out (the library took them) since `from`.
    std::vector<std::uint32_t> words_out_since(std::size_t from) const {
        std::vector<std::uint32_t> out;
        for (std::size_t i = from; i < board_calls.size(); ++i) {
            if (board_calls[i].what == "level" && board_calls[i].status == 0) {
                out.push_back(board_calls[i].value);
            }
        }
        return out;
    }

    test_support::OwnLockFolder locks_;  // before the library's first lock takes its folder
    // The level calls since `from`: {level, status} in order.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> levels_asked_since(
        std::size_t from) const {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> asked;
        for (std::size_t i = from; i < board_calls.size(); ++i) {
            if (board_calls[i].what == "level") {
                asked.emplace_back(board_calls[i].value, board_calls[i].status);
            }
        }
        return asked;
    }

    std::unique_ptr<test_support::LockFileHolder> other_;
    std::function<void(BoardCall&)> on_call_;
    int refused_ = 0;
    int release_after_ = 0;
    const test_support::SetTest& test_ = test_support::set_test("ct_ratio");
};

TEST_F(OutputLockWait, ASwitchOnThatCannotHaveTheLockIsRefusedWithItsMessageAndTheTestEnds) {
    app::Form1& f = started(test_);
    hold_the_lock();
    const std::size_t calls_from = board_calls.size();
    const std::size_t boxes_from = rt.message_boxes().size();

    test_support::control(f, test_.start).user_click();

    EXPECT_EQ(boxes_since(boxes_from), std::vector<std::string>{testctl::kOutputPathBusyText});
    EXPECT_FALSE(test_support::runs_a_test(f));
    EXPECT_EQ(test_support::differences_from_idle(f, test_), std::vector<std::string>{});
    EXPECT_TRUE(words_out_since(calls_from).empty());
    ASSERT_GT(board_calls.size(), calls_from);
    EXPECT_EQ(board_calls[calls_from],
              (BoardCall{"level", 0x10000, 0xFF, 0xF0, kBusy, 0xFF, 0xFF}));
    EXPECT_EQ(kelvra_ec_sim_gpio_levels(), 0xFF);

    // The stop's idle word is owed: it goes out once the lock is free, and nothing after it.
    let_the_lock_go();
    rt.advance(testctl::kIdleWordRetryMs);
    EXPECT_EQ(words_out_since(calls_from), std::vector<std::uint32_t>{0xFF});
    const std::size_t after = board_calls.size();
    rt.advance(10 * testctl::kIdleWordRetryMs);
    EXPECT_EQ(board_calls.size(), after);

    // The next start switches on.
    test_support::control(f, test_.start).user_click();
    EXPECT_EQ(kelvra_ec_sim_gpio_levels(), 0xF0);
}

TEST_F(OutputLockWait, AStopsIdleWordIsTriedAgainUntilItGoesOut) {
    app::Form1& f = started(test_);
    test_support::control(f, test_.start).user_click();
    ASSERT_EQ(kelvra_ec_sim_gpio_levels(), 0xF0);
    hold_the_lock();
    const std::size_t calls_from = board_calls.size();

    test_support::stop_by_operator(f, test_, false);
    rt.advance(1000);

    EXPECT_FALSE(test_support::runs_a_test(f));
    EXPECT_EQ(kelvra_ec_sim_gpio_levels(), 0xF0);  // the lock is still held
    EXPECT_TRUE(words_out_since(calls_from).empty());
    rt.advance(testctl::kIdleWordRetryMs);  // one more try while the lock is held
    const std::size_t tries = board_calls.size() - calls_from;
    EXPECT_GE(tries, 2u);

    let_the_lock_go();
    rt.advance(testctl::kIdleWordRetryMs);
    EXPECT_EQ(kelvra_ec_sim_gpio_levels(), 0xFF);
    EXPECT_EQ(words_out_since(calls_from), std::vector<std::uint32_t>{0xFF});
    const std::size_t after = board_calls.size();
    rt.advance(10 * testctl::kIdleWordRetryMs);
    EXPECT_EQ(board_calls.size(), after);  // nothing more is tried
}

TEST_F(OutputLockWait, TheProgramsEndSetsTheOutputIdleOnceTheLockIsFreeThenReleasesThePath) {
    app::Form1& f = started(test_);
    test_support::control(f, test_.start).user_click();
    ASSERT_EQ(kelvra_ec_sim_gpio_levels(), 0xF0);
    hold_the_lock(3);  // the other process lets go after the third refused word
    const std::size_t calls_from = board_calls.size();

    EXPECT_TRUE(f.user_close());

    EXPECT_TRUE(f.program_ended());
    EXPECT_EQ(refused_, 3);
    EXPECT_EQ(kelvra_ec_sim_gpio_levels(), 0xFF);
    EXPECT_EQ(words_out_since(calls_from), std::vector<std::uint32_t>{0xFF});
    ASSERT_GE(board_calls.size(), calls_from + 2);
    // The idle word went out before the path was released, and the release went through.
    EXPECT_EQ(board_calls[board_calls.size() - 2].value, 0xFFu);
    EXPECT_EQ(board_calls[board_calls.size() - 2].status, 0u);
    EXPECT_EQ(board_calls.back().what, "uninit");
    EXPECT_EQ(board_calls.back().status, 0u);
}

using Asked = std::vector<std::pair<std::uint32_t, std::uint32_t>>;  // {level, status}

// The owed idle word's retry runs whatever the window shows: the stop's end message waits for
// the operator, and the idle word goes out meanwhile, as soon as the lock is free.
TEST_F(OutputLockWait, AnOwedIdleWordGoesOutWhileTheEndMessageWaitsForTheOperator) {
    app::Form1& f = started(test_);
    test_support::control(f, test_.start).user_click();
    ASSERT_EQ(kelvra_ec_sim_gpio_levels(), 0xF0);
    hold_the_lock();
    const std::size_t calls_from = board_calls.size();
    const std::size_t boxes_from = rt.message_boxes().size();

    int while_held = -1;
    int once_free = -1;
    rt.answer_next(platform::MsgAnswer::OK, [&] {
        rt.advance(testctl::kIdleWordRetryMs);
        while_held = kelvra_ec_sim_gpio_levels();
        let_the_lock_go();
        rt.advance(testctl::kIdleWordRetryMs);
        once_free = kelvra_ec_sim_gpio_levels();
    });
    test_support::stop_by_operator(f, test_, false);

    ASSERT_EQ(rt.message_boxes().size(), boxes_from + 1);  // the end message, now answered
    EXPECT_EQ(while_held, 0xF0);
    EXPECT_EQ(once_free, 0xFF) << "the idle word waited for the box to be answered";
    const Asked asked = levels_asked_since(calls_from);
    ASSERT_GE(asked.size(), 3u);  // the stop's word, a retry while held, the retry once free
    EXPECT_EQ(asked.front(), (std::pair<std::uint32_t, std::uint32_t>{0xFF, kBusy}));
    EXPECT_EQ(asked.back(), (std::pair<std::uint32_t, std::uint32_t>{0xFF, 0}));
}

// An event waits for the lock at most once: a refused switch-on, then the stop of its error's
// end and the idle word of that end, are one wait, the idle words owed without a wait of their
// own (and written by the retry once the lock is free).
TEST_F(OutputLockWait, AnEventWaitsForTheLockAtMostOnce) {
    app::Form1& f = started(test_);
    hold_the_lock();
    const std::size_t calls_from = board_calls.size();

    const auto began = std::chrono::steady_clock::now();
    test_support::control(f, test_.start).user_click();
    const auto took = std::chrono::steady_clock::now() - began;

    EXPECT_EQ(levels_asked_since(calls_from), (Asked{{0xF0, kBusy}}));
    EXPECT_LT(took, std::chrono::milliseconds(1700));
    EXPECT_EQ(boxes_since(0).back(), testctl::kOutputPathBusyText);

    // Another event while the idle word is owed waits no more either.
    const std::size_t owed_from = board_calls.size();
    test_support::control(f, test_.start).user_click();
    EXPECT_EQ(levels_asked_since(owed_from), (Asked{{0xF0, kBusy}}));

    let_the_lock_go();
    rt.advance(testctl::kIdleWordRetryMs);
    EXPECT_EQ(words_out_since(calls_from), std::vector<std::uint32_t>{0xFF});
}

// A switch-on goes out while an alarm comes, and another program takes the lock right behind
// it: the take-back's idle word is refused, and owed as any idle word. The alarm's own event
// (its stop, its message) then waits for the lock no more, and the idle word goes out as soon
// as the lock is free, while the alarm's message is still open.
TEST_F(OutputLockWait, ATakeBackThePathRefusesIsOwedAsAnyIdleWord) {
    app::Form1& f = started(test_);
    const std::size_t calls_from = board_calls.size();
    on_call_ = [this](BoardCall& call) {
        if (call.what == "level" && call.value == 0xF0 && call.status == 0 && !other_) {
            rt.port(zlink::com_number(zlink::Board::Wave))
                .hold(test_support::words_to_bytes({zlink::WAVE_ALARM_OVERLOAD}));
            hold_the_lock();
        }
    };

    // The alarm's message: what the library was asked until then, then the lock let go.
    Asked until_box;
    int while_open = -1;
    rt.answer_next(platform::MsgAnswer::OK, [&] {
        until_box = levels_asked_since(calls_from);
        let_the_lock_go();
        rt.advance(testctl::kIdleWordRetryMs);
        while_open = kelvra_ec_sim_gpio_levels();
    });
    const std::size_t boxes_from = rt.message_boxes().size();
    test_support::control(f, test_.start).user_click();
    rt.advance(1);
    on_call_ = nullptr;

    ASSERT_EQ(rt.message_boxes().size(), boxes_from + 1);
    EXPECT_FALSE(test_support::runs_a_test(f));
    // The switch-on went out and its take-back was refused; nothing of the alarm's event (its
    // idle word, its stop's) asked the library again: the idle word was owed.
    EXPECT_EQ(until_box, (Asked{{0xF0, 0}, {0xFF, kBusy}}));
    EXPECT_EQ(while_open, 0xFF);
    EXPECT_EQ(levels_asked_since(calls_from), (Asked{{0xF0, 0}, {0xFF, kBusy}, {0xFF, 0}}));
}

// The program's end while another program holds the lock over every try of the idle word:
// the lock becomes free only as the path is let go, and the idle word goes out then, before
// the path is let go for good.
TEST_F(OutputLockWait, TheEndLeavesTheOutputIdleWhenTheLockIsFreeOnlyAsThePathIsLetGo) {
    app::Form1& f = started(test_);
    test_support::control(f, test_.start).user_click();
    ASSERT_EQ(kelvra_ec_sim_gpio_levels(), 0xF0);
    hold_the_lock();
    // Each refused try lasts as long as the end allows for all of them.
    on_call_ = [this](BoardCall& call) {
        if (call.what == "level" && call.status != 0) rt.sleep(testctl::kShutdownIdleWordLimitMs);
    };
    recorder->before = [this](const std::string& what) {
        if (what == "uninit" && other_) let_the_lock_go();
    };
    const std::size_t calls_from = board_calls.size();

    EXPECT_TRUE(f.user_close());

    EXPECT_TRUE(f.program_ended());
    EXPECT_EQ(kelvra_ec_sim_gpio_levels(), 0xFF);
    ASSERT_GE(board_calls.size(), calls_from + 2);
    EXPECT_EQ(levels_asked_since(calls_from).back(),
              (std::pair<std::uint32_t, std::uint32_t>{0xFF, 0}));
    EXPECT_EQ(board_calls.back().what, "uninit");
    EXPECT_EQ(board_calls.back().status, 0u);
}

// Start-up while another program holds the lock for a moment: the initialisation or the
// lines' direction is asked again for a few seconds, the operator told once that the controller
// is busy; a direction that stays refused is owed with the idle word, both written once the
// lock is free, never left silently.
struct BusyAtStartUp {
    const char* name;
    const char* call;  // "init" or "direction": the call the lock is held over
    bool freed;        // the lock is let go after that call's first refusal (or held on)
};

class ControllerBusyAtStartUp : public OutputLockWait,
                                public ::testing::WithParamInterface<BusyAtStartUp> {};

TEST_P(ControllerBusyAtStartUp, IsWaitedForAndTheLinesEndIdleOutputs) {
    const BusyAtStartUp& c = GetParam();
    const std::string busy_call = c.call;
    if (busy_call == "init") hold_the_lock();
    on_call_ = [&](BoardCall& call) {
        if (busy_call == "direction" && call.what == "init" && call.status == 0) hold_the_lock();
        if (call.what == busy_call && call.status != 0 && c.freed && other_) let_the_lock_go();
    };

    app::Form1& f = loaded();
    on_call_ = nullptr;

    EXPECT_FALSE(f.program_ended());
    EXPECT_EQ(f.io_mode, testctl::IO_MODE_GPIO);
    EXPECT_EQ(boxes_since(0), std::vector<std::string>{testctl::kControllerBusyText});
    if (!c.freed) {
        // Nothing drove the lines meanwhile; the direction and the idle word are owed.
        EXPECT_TRUE(words_out_since(0).empty());
        let_the_lock_go();
        rt.advance(testctl::kIdleWordRetryMs);
    }
    EXPECT_EQ(kelvra_ec_sim_gpio_outputs(), 0xFF);
    const std::vector<std::uint32_t> out = words_out_since(0);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front(), 0xFFu);
    ASSERT_GE(board_calls.size(), 1u);
    EXPECT_EQ(board_calls.back().outputs, 0xFF);
}

INSTANTIATE_TEST_SUITE_P(Cases, ControllerBusyAtStartUp,
                         ::testing::Values(BusyAtStartUp{"TheInitialisation", "init", true},
                                           BusyAtStartUp{"TheDirection", "direction", true},
                                           BusyAtStartUp{"TheDirectionThroughoutStartUp",
                                                         "direction", false}),
                         [](const ::testing::TestParamInfo<BusyAtStartUp>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace board_io_test
