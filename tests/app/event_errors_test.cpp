// A run-time error that no handler catches ends its event, not the program: the running test
// is stopped, the output word goes back to idle, the operator is told, and the window takes
// the next event. A board whose port cannot be opened loses the words sent to it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/hot_keys.h"
#include "testctl/output_word.h"
#include "tests/link/board_words_fixture.h"
#include "vb/error.h"

namespace app_test {
namespace {

constexpr const char* kErrorMessage = "程序出现异常！错误码 8018。";

class EventErrors : public link_test::BoardWordsTest {
  protected:
    // The next word the program writes to COM4 fails with error 8018 (once).
    void fail_next_write_to_current_board() {
        failed_ = false;
        rt.port(4).on_write([this](std::span<const std::uint8_t>, platform::Millis) {
            if (failed_) return;
            failed_ = true;
            throw vb::RuntimeError(8018);
        });
    }
    bool failed() const { return failed_; }

    bool any_test_runs(const app::Form1& f) const {
        for (std::int16_t flag :
             {f.ratio_running, f.excitation_running, f.rct_running, f.demag_running,
              f.burden_running, f.polarity_running, f.pt_polarity_running, f.pt_ratio_running,
              f.pt_excitation_running, f.auto_running, f.fast_ratio_phase,
              f.excitation_start_pending, f.ratio_start_pending, f.burden_start_pending,
              f.pt_start_pending, f.auto_start_pending}) {
            if (flag != 0) return true;
        }
        return false;
    }

  private:
    bool failed_ = false;
};

TEST_F(EventErrors, AnErrorInAButtonsAKeysOrATimersHandlerEndsAtTheBoundary) {
    const struct {
        const char* what;
        std::function<void(app::Form1&)> fail;
    } cases[] = {
        {"button",
         [this](app::Form1& f) {
             fail_next_write_to_current_board();
             EXPECT_TRUE(f.Command12.user_click());
         }},
        {"key",
         [this](app::Form1& f) {
             fail_next_write_to_current_board();
             f.user_key_down(app::hot_keys::kKeyF2);
             f.user_key_up(app::hot_keys::kKeyF2);
         }},
        {"timer",
         [this](app::Form1& f) {
             // Nobody answers the start: its watchdog stops the test, and that stop's first
             // word fails.
             EXPECT_TRUE(f.Command12.user_click());
             fail_next_write_to_current_board();
             rt.advance(10000);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app::Form1& f = page(2);
        forget_what_was_done();
        testing::internal::CaptureStderr();
        EXPECT_NO_THROW(c.fail(f));
        rt.advance(10000);
        const std::string stderr_text = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(failed());

        const std::vector<std::string> boxes = new_box_texts();
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), kErrorMessage), 1)
            << ::testing::PrintToString(boxes);
        EXPECT_NE(stderr_text.find("run-time error 8018"), std::string::npos) << stderr_text;
        ASSERT_FALSE(new_levels().empty());
        EXPECT_EQ(new_levels().back(), testctl::OUTPUT_WORD_IDLE);
        // Idle and usable: nothing runs, the start is offered again, the program goes on.
        EXPECT_FALSE(any_test_runs(f));
        EXPECT_TRUE(f.Command12.Enabled());
        EXPECT_TRUE(rt.gate().idle());
        EXPECT_FALSE(rt.exited());
        form.reset();
        rt.port(4).on_write({});
    }
}

TEST_F(EventErrors, WithAPortThatCannotBeOpenedEveryStartEndsIdleWithAMessage) {
    // COM3 (the waveform board) does not open: start-up goes on, and every word to that board
    // is lost. Each start, by its button or by F2 on its page, must end with the output back
    // at idle and the operator told, never with the program gone.
    struct Start {
        const char* what;
        int page;
        forms::CommandButton app::Form1::*button;   // nullptr: F2 on the page
        std::int16_t app::Form1::*panel = nullptr;  // the panel F2 starts on pages 3 and 5
    };
    const Start starts[] = {
        {"excitation", 1, &app::Form1::Command4},
        {"ratio", 2, &app::Form1::Command12},
        {"winding resistance", 3, &app::Form1::Command10},
        {"demagnetisation", 3, &app::Form1::Command15},
        {"polarity", 3, &app::Form1::Command9},
        {"burden", 3, &app::Form1::Command17},
        {"automatic", 4, &app::Form1::Command19},
        {"PT polarity and ratio", 5, &app::Form1::Command21},
        {"PT excitation", 5, &app::Form1::Command23},
        {"F2 on the excitation page", 1, nullptr},
        {"F2 on the ratio page", 2, nullptr},
        {"F2 on the panel page", 3, nullptr, &app::Form1::panel_rct},
        {"F2 on the automatic page", 4, nullptr},
        {"F2 on the PT page", 5, nullptr, &app::Form1::panel_pt_ratio},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.what);
        rt.fail_open(3);
        app::Form1& f = start_on();
        EXPECT_FALSE(f.MSComm1.PortOpen());
        f.SSTab1.set_Tab(start.page);
        if (start.panel != nullptr) f.*start.panel = 1;
        forget_what_was_done();
        testing::internal::CaptureStderr();
        EXPECT_NO_THROW({
            if (start.button != nullptr) {
                (f.*start.button).Click();
            } else {
                f.user_key_down(app::hot_keys::kKeyF2);
                f.user_key_up(app::hot_keys::kKeyF2);
            }
            for (int waited = 0; waited < 240 && any_test_runs(f); ++waited) rt.advance(1000);
            rt.advance(2000);
        });
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(rt.exited());
        EXPECT_FALSE(any_test_runs(f));
        // The output was never switched on, and the operator is told why the test did not run.
        const std::vector<std::uint32_t> levels = new_levels();
        EXPECT_FALSE(levels.empty());
        EXPECT_TRUE(std::all_of(levels.begin(), levels.end(), [](std::uint32_t l) {
            return l == testctl::OUTPUT_WORD_IDLE;
        })) << ::testing::PrintToString(levels);
        const std::vector<std::string> boxes = new_box_texts();
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), kErrorMessage), 1)
            << ::testing::PrintToString(boxes);
        rt.fail_open(3, false);
    }
}

}  // namespace
}  // namespace app_test
