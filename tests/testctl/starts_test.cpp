// The starts of the polarity, burden, automatic and PT tests: their words with the pauses
// before them, the output word, the usage log, the tabs and buttons they lock, and what a
// start refuses or asks first.

#include <gtest/gtest.h>

#include "app/modules.h"
#include "link/link_codes.h"
#include "testctl/usage_log.h"
#include "tests/support/program/program_harness.h"

namespace testctl_test {
namespace {

using namespace zlink;
using platform::MsgAnswer;
using platform::MsgIcon;

// One word on a board's line and when it left. A list of these fixes the order, the values and the
// pauses at once, so a word that leaves 100 ms late fails the test just as a wrong word does.
struct Timed {
    platform::Millis after;  // ms after the start was called
    float word;
    // Member-wise and exact, floats included. That works because the expected values are the very
    // constants the program sends, not computed results.
    bool operator==(const Timed&) const = default;
};

// Lets gtest print a mismatch as {100, ...} rather than as raw bytes. It has to stay in the
// namespace of Timed to be found.
std::ostream& operator<<(std::ostream& out, const Timed& t) {
    return out << "{" << t.after << ", " << t.word << "}";
}

class StartCommandTest : public test_support::ProgramHarness {
  protected:
    // Opens the page first and sets the baseline afterwards, so what opening the page sent or
    // showed is not counted as the start's doing.
    app::Form1& ready(int tab) {
        app::Form1& f = page(tab);
        forget();
        return f;
    }
    // What was sent, written and shown before now is set aside; times count from now.
    void forget() {
        // The ports' records can be emptied, while the output levels and message boxes stay in
        // growing lists, so for those the present length is kept as a mark.
        for (int com : {2, 3, 4}) rt.port(com).clear_written();
        t0 = rt.now_ms();
        levels_seen = output_levels().size();
        boxes_seen = rt.message_boxes().size();
    }
    // Relies on forget() having cleared the port at t0: what is left was sent later, and a word
    // sent at t0 + 100 comes out as {100, word}.
    std::vector<Timed> sent(int com) {
        std::vector<Timed> out;
        for (const auto& w : words_sent(com)) out.push_back({w.time - t0, w.value});
        return out;
    }
    std::vector<std::uint32_t> new_levels() const {
        // Both iterators must come from one vector, hence the local copy. With no level since the
        // mark the range is empty.
        const std::vector<std::uint32_t> all = output_levels();
        return {all.begin() + static_cast<std::ptrdiff_t>(levels_seen), all.end()};
    }
    std::vector<std::string> new_box_texts() const {
        std::vector<std::string> texts;
        for (std::size_t i = boxes_seen; i < rt.message_boxes().size(); ++i) {
            texts.push_back(rt.message_boxes()[i].text);
        }
        return texts;
    }
    // Opens the log anew at each call, so it reads what the start has written by then. The count
    // comes back as text, and a key not yet counted reads as an empty string.
    static std::string counter(std::string_view section, std::string_view key) {
        return testctl::UsageLog(app::app_path).read(section, key);
    }
    // The open tabs in ascending order out of the eight, 0 to 7. A start that locks the operator
    // to its own page leaves a single number, such as {3}.
    static std::vector<int> enabled_tabs(const app::Form1& f) {
        std::vector<int> tabs;
        for (int t = 0; t < 8; ++t) {
            if (f.SSTab1.TabEnabled(t)) tabs.push_back(t);
        }
        return tabs;
    }

    // The baseline set by forget(). Until its first call the zeros mean that everything since the
    // program began counts.
    platform::Millis t0 = 0;
    std::size_t levels_seen = 0;
    std::size_t boxes_seen = 0;
};

TEST_F(StartCommandTest, ManualPolarityStartsOnceAtTheLowestAmplitude) {
    app::Form1& f = ready(3);
    // The pauses pass inside the click: its last words, at 300 ms, are already recorded when it
    // returns, with no advance of the clock by the test.
    f.Command9_Click();
    EXPECT_EQ(sent(2), (std::vector<Timed>{{100, VOLT_START_POLARITY}}));
    EXPECT_EQ(sent(3), (std::vector<Timed>{{200, WAVE_START_POLARITY}, {300, 12.0f}}));
    EXPECT_EQ(sent(4), (std::vector<Timed>{{300, CUR_START_POLARITY}}));
    EXPECT_EQ(new_levels(), (std::vector<std::uint32_t>{0xF0}));
    EXPECT_EQ(counter(testctl::USAGE_SECTION_MANUAL, "CTJX"), "1");
    EXPECT_EQ(f.polarity_running, 1);
    EXPECT_FALSE(f.Command9.Enabled());
    EXPECT_EQ(f.StatusBar1.Panels(1).Text(), "极性...");
    EXPECT_EQ(f.StatusBar1.Panels(2).Text(), "正在运行......");
    // Unlike the burden, fast ratio and PT starts below, the manual polarity locks no tab.
    EXPECT_EQ(enabled_tabs(f), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    // A second start while the first runs only repaints the running look.
    forget();
    // The first start disabled the button. Enabling it by hand makes the last check of this test
    // prove that the second click disables it again.
    f.Command9.set_Enabled(true);
    f.Command9_Click();
    for (int com : {2, 3, 4}) EXPECT_TRUE(sent(com).empty()) << com;
    EXPECT_TRUE(new_levels().empty());
    EXPECT_EQ(counter(testctl::USAGE_SECTION_MANUAL, "CTJX"), "1");
    EXPECT_FALSE(f.Command9.Enabled());
}

TEST_F(StartCommandTest, UnansweredManualPolarityCanBeReleased) {
    app::Form1& f = ready(3);
    f.Command9_Click();
    forget();
    // No board reply was fed in, so the test still counts as running when it is stopped.
    f.stop_polarity_test();
    EXPECT_EQ(sent(2), (std::vector<Timed>{{100, VOLT_END_POLARITY}}));
    EXPECT_EQ(new_levels(), (std::vector<std::uint32_t>{0xFF}));
    EXPECT_EQ(f.polarity_running, 0);
    EXPECT_TRUE(f.Command9.Enabled());
    EXPECT_EQ(f.StatusBar1.Panels(1).Text(), "就绪");
    // Stopped like every other test: one end message, after the output was released.
    EXPECT_EQ(new_box_texts(), (std::vector<std::string>{"极性测试结束！"}));
    EXPECT_EQ(rt.message_boxes().back().title, "停止输出");
    // The polarity can be started again.
    forget();
    f.Command9_Click();
    EXPECT_EQ(sent(4), (std::vector<Timed>{{300, CUR_START_POLARITY}}));
}

TEST_F(StartCommandTest, BurdenStartRequestsTheInterferenceMeasurement) {
    app::Form1& f = ready(3);
    // A value other than zero, so that the check for 0 below shows the start itself clears the old
    // reading.
    f.link_state.fzzkdl = 3.0f;  // from an earlier run
    f.Command17_Click();
    EXPECT_EQ(sent(4), (std::vector<Timed>{{500, CUR_INTERFERENCE_START_1},
                                           {600, CUR_INTERFERENCE_START_2}}));
    EXPECT_TRUE(sent(3).empty());
    EXPECT_EQ(new_levels(), (std::vector<std::uint32_t>{0xF0}));
    EXPECT_EQ(counter(testctl::USAGE_SECTION_MANUAL, "CTFZZK"), "1");
    // The start is only requested at this point: the pending flag stays set and Timer3 runs while
    // the board's answer is awaited.
    EXPECT_EQ(f.burden_start_pending, 1);
    EXPECT_EQ(f.link_state.fzzkdl, 0.0f);
    EXPECT_TRUE(f.Timer3.Enabled());
    EXPECT_EQ(enabled_tabs(f), (std::vector<int>{3}));
    EXPECT_FALSE(f.Command17.Enabled());
    EXPECT_TRUE(f.Command18.Enabled());
    EXPECT_FALSE(f.Command29[1].Enabled());
    EXPECT_EQ(f.StatusBar1.Panels(1).Text(), "负载阻抗...");

    f.Command18_Click();
    EXPECT_EQ(enabled_tabs(f), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(f.Command29[1].Enabled());
    EXPECT_TRUE(f.Check16.Enabled());
}

TEST_F(StartCommandTest, FastRatioSendsItsTableOfWords) {
    app::Form1& f = ready(4);
    f.Check13.set_Value(1);
    // Ticking the box only marks the fast ratio as wanted. Without the mark the same button would
    // take the automatic path, which the next test shows ending with a warning.
    ASSERT_EQ(f.fast_ratio_pending, 1);
    // Needed a second time because the box was ticked after ready() had set its baseline.
    forget();
    f.Command19_Click();
    // Both boards' lists count from the same t0, so they interleave: the waveform board is done at
    // 400 ms, and the measuring word goes to the voltage board at 900 ms, 500 ms later.
    EXPECT_EQ(sent(3), (std::vector<Timed>{{100, WAVE_START_RATIO_STAGE},
                                           {200, WAVE_SET_FREQUENCY},
                                           {300, 80.0f},
                                           {400, WAVE_START_ERROR_STAGE}}));
    EXPECT_EQ(sent(2),
              (std::vector<Timed>{
                  {100, VOLT_SET_FREQUENCY}, {300, 50.0f}, {900, VOLT_MEASURE_RATIO_PRIMARY}}));
    EXPECT_TRUE(sent(4).empty());
    EXPECT_EQ(new_levels(), (std::vector<std::uint32_t>{0xF0}));
    EXPECT_EQ(counter(testctl::USAGE_SECTION_MANUAL, "CTKSBB"), "1");
    EXPECT_EQ(f.fast_ratio_phase, 1);
    EXPECT_TRUE(f.Timer5.Enabled());
    EXPECT_EQ(enabled_tabs(f), (std::vector<int>{4}));
    EXPECT_FALSE(f.Check13.Enabled());
    EXPECT_FALSE(f.Check1.Enabled());
    EXPECT_FALSE(f.Command19.Enabled());
    EXPECT_TRUE(f.Command20.Enabled());
    EXPECT_EQ(f.StatusBar1.Panels(1).Text(), "快速变比...");
}

TEST_F(StartCommandTest, AutomaticStartWithNoItemStopsAndSaysSo) {
    app::Form1& f = ready(4);
    f.Command19_Click();
    EXPECT_EQ(sent(3), (std::vector<Timed>{{100, WAVE_TEST_BEGIN}, {200, WAVE_TEST_END}}));
    // The output goes on before the missing item is noticed, so the start has to take it back:
    // 0xF0 first, then 0xFF.
    EXPECT_EQ(new_levels(), (std::vector<std::uint32_t>{0xF0, 0xFF}));
    ASSERT_EQ(new_box_texts(), (std::vector<std::string>{"请选择试验项目！"}));
    EXPECT_EQ(rt.message_boxes().back().title, "警告");
    EXPECT_EQ(rt.message_boxes().back().icon, MsgIcon::Critical);
    EXPECT_EQ(f.auto_running, 0);
    EXPECT_TRUE(f.Command19.Enabled());
    EXPECT_EQ(enabled_tabs(f), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The stop shows the CT nameplate as entered.
    EXPECT_EQ(f.Text44.Text(), f.ct_params[app::ct::rated_isn]);
    EXPECT_EQ(f.Text45[0].Text(), f.ct_params[app::ct::rated_ipn]);
    EXPECT_EQ(f.Text42.Text(), f.ct_params[app::ct::ct_class]);
    // Without this, two empty strings would satisfy the comparison above.
    EXPECT_FALSE(f.Text44.Text().empty());
}

TEST_F(StartCommandTest, FastPolarityIsTheSequencesFirstTest) {
    app::Form1& f = ready(4);
    f.fast_polarity = 1;
    f.Check2.set_Value(1);
    // Left as if an earlier polarity had been answered. The start must clear it, or that old
    // answer could pass for the new one.
    f.polarity_answered = 1;
    f.Text51.set_Text("old");
    forget();
    f.Command19_Click();
    // 2 stands for the polarity that runs first in the sequence, 1 for the one that follows the
    // ratio, as in the next test.
    EXPECT_EQ(f.auto_polarity, 2);
    EXPECT_EQ(f.auto_running, 1);
    EXPECT_EQ(f.auto_start_pending, 1);
    EXPECT_EQ(f.polarity_answered, 0);
    EXPECT_TRUE(f.Timer3.Enabled());
    EXPECT_EQ(f.Text51.Text(), "");
    // 500 ms with the watchdog armed, then the test-begin word and the polarity words.
    EXPECT_EQ(sent(3), (std::vector<Timed>{
                           {600, WAVE_TEST_BEGIN}, {800, WAVE_START_POLARITY}, {900, 12.0f}}));
    EXPECT_EQ(sent(4), (std::vector<Timed>{{900, CUR_START_POLARITY}}));
    EXPECT_EQ(counter(testctl::USAGE_SECTION_AUTO, "CTJX"), "1");
    // The same key counts separately in each section, so an automatic run must leave the manual
    // count untouched.
    EXPECT_EQ(counter(testctl::USAGE_SECTION_MANUAL, "CTJX"), "");
}

TEST_F(StartCommandTest, NormalPolarityHandsOverToTheRatioStart) {
    app::Form1& f = ready(4);
    f.fast_polarity = 0;
    f.Check2.set_Value(1);
    f.Check3.set_Value(1);
    f.Command19_Click();
    EXPECT_EQ(f.auto_polarity, 1);
    EXPECT_EQ(f.auto_ratio, 1);
    // No polarity word: the polarity is measured after the ratio stage.
    EXPECT_TRUE(sent(2).empty());
    // Both flags are up after one click: the polarity stays open while the ratio that it waits for
    // runs.
    EXPECT_EQ(f.polarity_running, 1);
    EXPECT_EQ(f.ratio_running, 1);
    // The usage log's last runs: the polarity, then the ratio, both of the automatic section.
    EXPECT_EQ(counter(testctl::USAGE_SECTION_AUTO, "CTJX"), "1");
    EXPECT_EQ(counter(testctl::USAGE_SECTION_AUTO, "CTBB"), "1");
    // The runs are numbered in the order they started. Only the mark inside the entry is looked
    // for, whatever text stands around it.
    const std::string first = counter(testctl::USAGE_SECTION_LAST, "last-run1");
    const std::string second = counter(testctl::USAGE_SECTION_LAST, "last-run2");
    EXPECT_NE(first.find("ZDCTJX-1"), std::string::npos) << first;
    EXPECT_NE(second.find("ZDCTBB-1"), std::string::npos) << second;
}

TEST_F(StartCommandTest, PtStartsSendNothingWhenTheOperatorCancels) {
    for (void (app::Form1::*start_pt)() :
         {&app::Form1::Command21_Click, &app::Form1::Command23_Click}) {
        // Sets a new baseline in each pass, which is why one message box is expected for either
        // button.
        app::Form1& f = ready(5);
        // Queued before the click, since the box opens and is answered inside it.
        rt.answer_next(MsgAnswer::Cancel);
        (f.*start_pt)();
        ASSERT_EQ(new_box_texts().size(), 1u);
        EXPECT_EQ(new_box_texts()[0],
                  "请检查接线，错误的接线可能会造成仪器损坏，单击“确定”开始测试！");
        for (int com : {2, 3, 4}) EXPECT_TRUE(sent(com).empty());
        EXPECT_TRUE(new_levels().empty());
        EXPECT_EQ(f.pt_start_pending + f.pt_polarity_running + f.pt_excitation_running, 0);
        EXPECT_EQ(enabled_tabs(f), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    }
}

TEST_F(StartCommandTest, PtPolarityRatioRunsInPrecheckAndReleasesBeforeItsMessage) {
    app::Form1& f = ready(5);
    f.Text38.set_Text("10.000kV : 100V");
    // No answer is queued here, and the start still goes on past its wiring question, so the
    // harness's default answer counts as consent.
    f.Command21_Click();
    EXPECT_EQ(new_levels(), (std::vector<std::uint32_t>{0xF2}));
    EXPECT_EQ(sent(4), (std::vector<Timed>{{500, CUR_INTERFERENCE_START_1},
                                           {600, CUR_INTERFERENCE_START_2}}));
    EXPECT_EQ(counter(testctl::USAGE_SECTION_PT, "PTBBJX"), "1");
    // One sum for three flags: 3 means that each of them is 1.
    EXPECT_EQ(f.pt_start_pending + f.pt_polarity_running + f.pt_ratio_running, 3);
    EXPECT_EQ(f.Text38.Text(), "");
    EXPECT_EQ(enabled_tabs(f), (std::vector<int>{5}));
    EXPECT_FALSE(f.Command21.Enabled());
    EXPECT_FALSE(f.Command23.Enabled());
    EXPECT_TRUE(f.Command24.Enabled());
    EXPECT_FALSE(f.Command30.Enabled());
    EXPECT_TRUE(f.Timer3.Enabled());
    EXPECT_EQ(f.StatusBar1.Panels(1).Text(), "干扰测量...");

    forget();
    std::vector<std::uint32_t> levels_while_box_open;
    // Runs while the message box is open and copies the levels seen so far. Had the output been
    // released after the message, this copy would be empty. The full list read later is the same,
    // so nothing was switched after the box either.
    rt.answer_next(MsgAnswer::OK, [&] { levels_while_box_open = new_levels(); });
    f.Command24_Click();
    EXPECT_EQ(sent(3), (std::vector<Timed>{{100, WAVE_STOP_PT}}));
    EXPECT_EQ(sent(4), (std::vector<Timed>{{100, CUR_STOP_PT}}));
    EXPECT_EQ(new_box_texts(), (std::vector<std::string>{"PT变比极性测试结束！"}));
    EXPECT_EQ(levels_while_box_open, (std::vector<std::uint32_t>{0xFF}));
    EXPECT_EQ(new_levels(), (std::vector<std::uint32_t>{0xFF}));
    EXPECT_TRUE(f.Command21.Enabled());
    EXPECT_TRUE(f.Command30.Enabled());
    EXPECT_EQ(enabled_tabs(f), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(StartCommandTest, PtExcitationStartLocksThePtPage) {
    app::Form1& f = ready(5);
    // Set as if both curves had been measured, to show that the start discards them.
    f.ct_curve_ready = f.pt_curve_ready = 1;
    f.Command23_Click();
    // Looks at the first level only: the start switches on with 0xF0, not with the 0xF2 of the
    // polarity-ratio start.
    EXPECT_EQ(new_levels().front(), 0xF0u);
    EXPECT_EQ(counter(testctl::USAGE_SECTION_PT, "PTLC"), "1");
    EXPECT_EQ(f.pt_excitation_running, 1);
    EXPECT_EQ(f.ct_curve_ready + f.pt_curve_ready, 0);
    EXPECT_FALSE(f.MSFlexGrid4.Enabled());
    EXPECT_FALSE(f.Command23.Enabled());
    EXPECT_TRUE(f.Command24.Enabled());
    EXPECT_FALSE(f.Command26.Enabled());
}

TEST_F(StartCommandTest, PtReportDateAndTimeAreNow) {
    app::Form1& f = ready(5);
    rt.set_local_now({2025, 11, 3, 14, 5, 9});
    f.Command25_Click();
    EXPECT_EQ(f.Text57.Text(), "2025/11/3");
    EXPECT_EQ(f.Text62.Text(), "14:05:09");
    // 61 s moves both fields, 14:05:09 to 14:06:10, so a time left over from the first click
    // cannot pass.
    rt.advance(61000);
    f.Command25_Click();
    EXPECT_EQ(f.Text62.Text(), "14:06:10");
}

}  // namespace
}  // namespace testctl_test
