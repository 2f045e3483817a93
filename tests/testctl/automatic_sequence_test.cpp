// The automatic CT sequence against the simulated test set on the virtual clock: with normal
// polarity, ratio and winding resistance ticked, the tests follow each other by themselves
// (polarity start, ratio, excitation run, polarity measured last) and the sequence ends on its
// own with the idle look.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/modules.h"
#include "testctl/usage_log.h"
#include "tests/link/board_words_fixture.h"

namespace testctl_test {
namespace {

class AutomaticSequence : public link_test::BoardWordsTest {
  protected:
    // Lets the virtual clock run until the sequence has ended, at most `limit_ms`.
    void run_until_idle(app::Form1& f, platform::Millis limit_ms) {
        const platform::Millis until = rt.now_ms() + limit_ms;
        while (f.auto_running != 0 && rt.now_ms() < until) rt.advance(100);
    }
    // A fresh window on the automatic page with normal polarity and the ratio ticked (and the
    // winding resistance when asked), the sequence started.
    app::Form1& start_normal_polarity_sequence(bool with_rct) {
        app::Form1& f = start_on();
        f.SSTab1.set_Tab(4);
        f.fast_polarity = 0;
        f.fast_ratio_pending = 0;
        f.Check2.set_Value(1);
        f.Check3.set_Value(1);
        if (with_rct) f.Check1.set_Value(1);
        forget_what_was_done();
        f.Command19_Click();
        return f;
    }
    static std::vector<std::string> last_runs() {
        const testctl::UsageLog log(app::app_path);
        std::vector<std::string> runs;
        for (int slot = 1; slot <= testctl::kLastRunSlots; ++slot) {
            runs.push_back(
                log.read(testctl::USAGE_SECTION_LAST, "last-run" + std::to_string(slot)));
        }
        return runs;
    }
};

TEST_F(AutomaticSequence, NormalPolarityRatioAndWindingResistanceRunToTheirEnd) {
    app::Form1& f = start_normal_polarity_sequence(true);
    EXPECT_EQ(f.auto_polarity, 1);
    EXPECT_EQ(f.auto_ratio, 1);
    EXPECT_EQ(f.auto_rct, 1);
    run_until_idle(f, 180000);

    // Each test of the sequence was started once, under the automatic section, in this order.
    const testctl::UsageLog log(app::app_path);
    for (const char* tag : {"CTJX", "CTBB", "CTLC"}) {
        EXPECT_EQ(log.read(testctl::USAGE_SECTION_AUTO, tag), "1") << tag;
        EXPECT_EQ(log.read(testctl::USAGE_SECTION_MANUAL, tag), "") << tag;
    }
    const std::vector<std::string> runs = last_runs();
    const std::vector<std::string> tags = {"  ZDCTJX-1", "  ZDCTBB-1", "  ZDCTLC-1"};
    for (std::size_t i = 0; i < tags.size(); ++i) {
        EXPECT_NE(runs[i].find(tags[i]), std::string::npos) << i << ": " << runs[i];
    }
    EXPECT_EQ(runs[3], "");

    // The sequence ended by itself: idle flags, the idle output word, the buttons and the end
    // message, with no warning or failure shown on the way.
    EXPECT_EQ(f.auto_running, 0);
    EXPECT_EQ(f.auto_polarity, 0);
    EXPECT_EQ(f.auto_ratio, 0);
    EXPECT_EQ(f.auto_rct, 0);
    EXPECT_EQ(f.polarity_running, 0);
    EXPECT_EQ(f.ratio_running, 0);
    EXPECT_TRUE(f.Command19.Enabled());
    EXPECT_FALSE(f.Command20.Enabled());
    ASSERT_FALSE(new_levels().empty());
    EXPECT_EQ(new_levels().back(), 0xFFu);
    const std::vector<std::string> boxes = new_box_texts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "自动单元测试结束！");
    // The items and the ratio-format choice the start locked are free again.
    for (const forms::CheckBox* box : {&f.Check1, &f.Check2, &f.Check3, &f.Check13, &f.Check16}) {
        EXPECT_TRUE(box->Enabled()) << box->Name();
    }
    for (int tab = 0; tab < 8; ++tab) EXPECT_TRUE(f.SSTab1.TabEnabled(tab)) << tab;
    // Each test of the sequence left its result in the summary frame, the ratio too although
    // the polarity came after it, and the nameplate is shown as entered.
    EXPECT_EQ(f.Text50.Text(), "0.5000");  // winding resistance of the simulated CT
    EXPECT_EQ(f.Text51.Text(), "减极性");
    EXPECT_FALSE(f.Text32.Text().empty());
    EXPECT_EQ(f.Text52.Text(), f.Text32.Text());
    EXPECT_FALSE(f.Text53.Text().empty());
    EXPECT_FALSE(f.Text54.Text().empty());
    EXPECT_EQ(f.Text42.Text(), f.ct_params[app::ct::ct_class]);
    EXPECT_EQ(f.Text45[1].Text(), f.ct_params[app::ct::rated_va]);
}

// The voltage board is told the end of a polarity pulse only after it was told its start: a
// sequence with normal polarity keeps its polarity step open through the ratio test, and a
// stop before the pulse ends nothing there; a stop after the pulse ends it once.
TEST_F(AutomaticSequence, TheStopEndsThePolarityPulseOnlyOnceItWentOut) {
    const auto times_of = [&](float word) {
        std::vector<platform::Millis> times;
        for (const test_support::WrittenWord& w : rt.port(2).written_words()) {
            if (w.value == word) times.push_back(w.time);
        }
        return times;
    };
    // When the pulse goes out in a whole run: the ratio test comes before it.
    platform::Millis pulse_from_start = 0;
    {
        app::Form1& f = start_normal_polarity_sequence(false);
        const platform::Millis started = rt.now_ms();
        run_until_idle(f, 180000);
        const std::vector<platform::Millis> pulses = times_of(zlink::VOLT_START_POLARITY);
        ASSERT_EQ(pulses.size(), 1u);
        pulse_from_start = pulses.front() - started;
        ASSERT_GT(pulse_from_start, 3000);
        // The answered pulse is ended once, by its result.
        const std::vector<platform::Millis> ends = times_of(zlink::VOLT_END_POLARITY);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_GT(ends.front(), pulses.front());
    }
    struct Case {
        const char* what;
        platform::Millis stop_after;
        std::size_t pulse_ends;
    };
    const Case cases[] = {
        {"stopped in the ratio test", 3000, 0},
        {"stopped once the pulse went out", pulse_from_start + 1, 1},
    };
    for (const Case& c : cases) {
        app::Form1& f = start_normal_polarity_sequence(false);
        rt.advance(c.stop_after);
        // The stop comes while the polarity step is open and nothing has ended it yet.
        ASSERT_EQ(f.polarity_running, 1) << c.what;
        ASSERT_TRUE(times_of(zlink::VOLT_END_POLARITY).empty()) << c.what;
        f.Command20_Click();
        rt.advance(30000);
        const std::vector<platform::Millis> starts = times_of(zlink::VOLT_START_POLARITY);
        const std::vector<platform::Millis> ends = times_of(zlink::VOLT_END_POLARITY);
        EXPECT_EQ(ends.size(), c.pulse_ends) << c.what;
        EXPECT_EQ(starts.size(), c.pulse_ends) << c.what;
        if (!starts.empty() && !ends.empty()) {
            EXPECT_LT(starts.front(), ends.front()) << c.what;
        }
        EXPECT_EQ(f.polarity_running, 0) << c.what;
    }
}

}  // namespace
}  // namespace testctl_test
