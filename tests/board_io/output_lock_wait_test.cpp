// The output word through the real board library, on the simulated embedded controller, while
// another process holds the library's machine-wide lock: a switch-on that cannot have it is
// refused with its message and the test ends with nothing switched on; the idle word of a stop
// and of the program's end is tried again until it goes out, once the lock is free.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "sim/ec/controller.h"
#include "sim/ec/sim_registry.h"
#include "testctl/output_word.h"
#include "tests/support/lock_file_holder.h"
#include "tests/support/program/program_harness.h"
#include "tests/support/program/set_tests.h"

extern "C" int kelvra_ec_sim_gpio_levels(void);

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
        app::Form1& f = make_form_on_board_library([this](BoardCall& call) {
            if (call.what == "level" && call.status != 0 && ++refused_ == release_after_ &&
                other_) {
                other_->release();
            }
            call.levels = kelvra_ec_sim_gpio_levels();
        });
        f.LoadForm();
        rt.advance(600);
        EXPECT_EQ(f.io_mode, testctl::IO_MODE_GPIO);
        EXPECT_EQ(kelvra_ec_sim_gpio_levels(), 0xFF);
        test_support::select(f, test);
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
    std::unique_ptr<test_support::LockFileHolder> other_;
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
    EXPECT_EQ(board_calls[calls_from], (BoardCall{"level", 0x10000, 0xFF, 0xF0, kBusy, -1, 0xFF}));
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

}  // namespace
}  // namespace board_io_test
