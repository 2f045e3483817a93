// The ratio test's start and stop: the start's words, cleared results and page lock, and the
// stop's end message with the overall result box by the rule over the CT's items.

#include <gtest/gtest.h>

#include "app/ct_params.h"
#include "link/link_codes.h"
#include "tests/support/program/program_harness.h"

namespace testctl_test {
namespace {

using namespace zlink;
using RatioStartStopTest = test_support::ProgramHarness;

// Entry i of the result belongs to tab i, so the eight flags can be compared in one step with the
// literal rows of a case or with eight times true.
std::vector<bool> usable_tabs(const app::Form1& f) {
    std::vector<bool> usable;
    for (int tab = 0; tab <= 7; ++tab) usable.push_back(f.SSTab1.TabEnabled(tab));
    return usable;
}

// Both cases press the same start button, and only the page shown at that moment differs. Tab 2
// stays usable either way, while tab 4 stays usable only when the start came from it. The stop has
// to open all eight tabs again.
TEST_F(RatioStartStopTest, TheStartLocksEveryPageButTheRatioPageAndTheAutomaticPage) {
    struct Case {
        int from_tab;
        std::vector<bool> usable;
    };
    const Case cases[] = {
        {2, {false, false, true, false, false, false, false, false}},
        {4, {false, false, true, false, true, false, false, false}},
    };
    for (const Case& c : cases) {
        app::Form1& f = page(c.from_tab);
        f.Command12_Click();
        EXPECT_EQ(usable_tabs(f), c.usable) << c.from_tab;
        f.Command13_Click();
        EXPECT_EQ(usable_tabs(f), std::vector<bool>(8, true)) << c.from_tab;
    }
}

// Boxes, grid cells and flags are first given leftovers of an earlier run, so an empty box or a
// zero afterwards can only come from the start.
TEST_F(RatioStartStopTest, TheStartEmptiesTheResultsAndOpensTheRun) {
    app::Form1& f = page(2);
    for (forms::TextBox* box : {&f.Text23, &f.Text32, &f.Text33, &f.Text34, &f.Text35, &f.Text66}) {
        box->set_Text("old");
    }
    // Each grid gets one cell that must survive and one that must go: column 0 against column 5 in
    // the first, row 0 against row 2 of the same column in the second. A start that wiped a whole
    // grid would fail here too.
    f.MSFlexGrid2.set_TextMatrix(1, 0, "10.00");
    f.MSFlexGrid2.set_TextMatrix(1, 5, "0.123");
    f.MSFlexGrid1.set_TextMatrix(2, 6, "4.00");
    f.MSFlexGrid1.set_TextMatrix(0, 6, "120%");
    f.ct_results.ratio.ratio_results_ready = 1;
    f.ct_results.ratio.ipn_found = 1;
    // Emptied before the press, so that the first word found on port 3 belongs to this start.
    rt.port(3).clear_written();
    const platform::Millis at = rt.now_ms();
    f.Command12_Click();

    for (forms::TextBox* box : {&f.Text23, &f.Text32, &f.Text33, &f.Text34, &f.Text35, &f.Text66}) {
        EXPECT_EQ(box->Text(), "") << box->Name();
    }
    EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 0), "10.00");  // burden columns stay
    EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 5), "");
    EXPECT_EQ(f.MSFlexGrid1.TextMatrix(2, 6), "");
    EXPECT_EQ(f.MSFlexGrid1.TextMatrix(0, 6), "120%");  // headings stay
    EXPECT_EQ(f.ratio_running, 1);
    EXPECT_EQ(f.ratio_start_pending, 1);
    EXPECT_EQ(f.ct_results.ratio.ratio_results_ready, 0);
    EXPECT_EQ(f.ct_results.ratio.ipn_found, 0);
    EXPECT_FALSE(f.Check9.Enabled());
    EXPECT_FALSE(f.Command12.Enabled());
    EXPECT_TRUE(f.Command13.Enabled());
    EXPECT_EQ(f.StatusBar1.Panels(2).Text(), "正在运行......");
    EXPECT_EQ(output_levels().back(), 0xF0U);
    const auto wave = words_sent(3);
    ASSERT_FALSE(wave.empty());
    EXPECT_EQ(wave[0].value, WAVE_TEST_BEGIN);
    // The test does not advance the clock after taking the time, so the 100 ms pass within the
    // click itself.
    EXPECT_EQ(wave[0].time, at + 100);
}

// A 2 in either verdict fails the CT, even beside a 1: ratio 1 with excitation 2 is a failure.
// Without a 2, ratio 1 passes whether excitation is 0 or 1. Ratio 0 with excitation 1 stays
// without a verdict, because a passed excitation does not stand in for the ratio.
TEST_F(RatioStartStopTest, TheEndMessageAndTheOverallResultFollowBothVerdicts) {
    // The stop after the ratio evaluation (which keeps the measurement): the box always tells
    // the rule over both verdicts.
    struct Case {
        int ratio, excitation;
        const char* message;
        const char* overall;
    };
    const Case cases[] = {
        {1, 0, "变比测试结束！ 评估通过。", "通过"},
        {1, 1, "变比测试结束！ 评估通过。", "通过"},
        {1, 2, "变比测试结束！ 评估失败。", "失败"},
        {2, 0, "变比测试结束！ 评估失败。", "失败"},
        {2, 1, "变比测试结束！ 评估失败。", "失败"},
        {2, 2, "变比测试结束！ 评估失败。", "失败"},
        // A ratio measured and judged by no rule of the class: no verdict.
        {0, 1, "变比测试结束！", ""},
        {0, 2, "变比测试结束！ 评估失败。", "失败"},
        {0, 0, "变比测试结束！", ""},
    };
    // One form serves all cases, so each pass sets the running flag, the stage and both verdicts
    // again before it presses stop.
    app::Form1& f = start();
    for (const Case& c : cases) {
        f.ratio_running = 1;
        f.link_state.ratio.stage = 2;
        // A default measurement is enough: what sets this test apart from the stop before the
        // evaluation is that one is present.
        f.ct_results.kept_ratio = eval::KeptRatioMeasurement{};
        // A filler text, so that an empty box in the cases without a verdict shows that the stop
        // cleared it.
        f.TextBox73[11].set_Text("before");
        f.ct_results.ratio_verdict = static_cast<std::int16_t>(c.ratio);
        f.ct_results.excitation_verdict = static_cast<std::int16_t>(c.excitation);
        f.Command13_Click();
        EXPECT_EQ(rt.message_boxes().back().text, c.message) << c.ratio << "/" << c.excitation;
        EXPECT_EQ(f.TextBox73[11].Text(), c.overall) << c.ratio << "/" << c.excitation;
    }
}

// The message stays at its stem in all three cases, even with a failed excitation, whereas the
// result box still reports that failure. With a measurement kept, the same verdicts 0 and 2 put
// the failure into the message as well.
TEST_F(RatioStartStopTest, AStopBeforeTheRatioEvaluationTellsNoVerdict) {
    // Whatever the excitation evaluation before the ratio stage said: the ratio was not judged,
    // and the CT is never told passed.
    struct Case {
        int excitation;
        const char* overall;
    };
    app::Form1& f = start();
    for (const Case c : {Case{0, ""}, Case{1, ""}, Case{2, "失败"}}) {
        f.ratio_running = 1;
        f.link_state.ratio.stage = 2;
        // As the ratio start left it: the earlier measurement forgotten, the ratio asked for.
        f.ct_results.kept_ratio.reset();
        f.ct_results.ratio_awaited = true;
        f.TextBox73[11].set_Text("before");
        f.ct_results.ratio_verdict = 0;
        f.ct_results.excitation_verdict = static_cast<std::int16_t>(c.excitation);
        f.Command13_Click();
        EXPECT_EQ(rt.message_boxes().back().text, "变比测试结束！") << c.excitation;
        EXPECT_EQ(f.TextBox73[11].Text(), c.overall) << c.excitation;
    }
}

// The four data boxes are filled when the sequence is running and no start is pending, whether or
// not polarity follows. The measured ratio also needs the pending summary flag: with that flag at
// 0, the second case fills the four boxes but leaves Text52 alone.
TEST_F(RatioStartStopTest, TheStopFillsTheAutomaticSummaryWhenTheSequenceGoesOnOrEndsHere) {
    struct Case {
        const char* name;
        std::int16_t auto_running, auto_polarity, auto_start_pending, summary_pending;
        bool summary_filled;
        const char* measured_ratio;  // Text52 afterwards
    };
    const Case cases[] = {
        {"polarity follows", 1, 1, 0, 1, true, "300:4.9900"},
        {"polarity follows, no evaluation", 1, 1, 0, 0, true, "before"},
        {"polarity follows, start unacknowledged", 1, 1, 1, 1, false, "before"},
        {"ratio ends the sequence", 1, 0, 0, 1, true, "300:4.9900"},
        {"manual ratio", 0, 0, 0, 1, false, "before"},
    };
    app::Form1& f = page(4);
    // Four different values, so that a parameter landing in the wrong summary box shows up.
    f.ct_params[app::ct::ct_class] = "0.2S";
    f.ct_params[app::ct::rated_isn] = "5";
    f.ct_params[app::ct::rated_ipn] = "300";
    f.ct_params[app::ct::rated_va] = "10";
    for (const Case& c : cases) {
        for (forms::TextBox* box : {&f.Text42, &f.Text44, &f.Text45[0], &f.Text45[1], &f.Text52}) {
            box->set_Text("before");
        }
        f.Text32.set_Text("300:4.9900");
        // Disabled beforehand, because the stop must enable it again in each case, including the
        // manual ratio.
        f.Check16.set_Enabled(false);
        f.ratio_running = 1;
        f.link_state.ratio.stage = 2;
        f.auto_running = c.auto_running;
        f.auto_polarity = c.auto_polarity;
        f.auto_start_pending = c.auto_start_pending;
        f.link_state.ratio.summary_pending = c.summary_pending;
        f.Command13_Click();

        const std::vector<std::string> summary = {f.Text42.Text(), f.Text44.Text(),
                                                  f.Text45[0].Text(), f.Text45[1].Text()};
        // In the order of the boxes read above: class, secondary current, primary current, burden.
        const std::vector<std::string> filled = {"0.2S", "5", "300", "10"};
        EXPECT_EQ(summary, c.summary_filled ? filled : std::vector<std::string>(4, "before"))
            << c.name;
        EXPECT_EQ(f.Text52.Text(), c.measured_ratio) << c.name;
        // The flag is used up even where nothing was filled, as in the manual case, which sets it
        // to 1.
        EXPECT_EQ(f.link_state.ratio.summary_pending, 0) << c.name;
        EXPECT_TRUE(f.Check16.Enabled()) << c.name;
    }
}

}  // namespace
}  // namespace testctl_test
