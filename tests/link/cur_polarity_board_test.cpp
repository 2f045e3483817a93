// The current board's polarity results and the ready codes of the burden and PT tests, driven
// end to end: the words each sends on, the test each result belongs to, and how it ends or
// continues that test.

#include <gtest/gtest.h>

#include "link/link_codes.h"
#include "tests/link/board_words_fixture.h"
#include "tests/support/program/list_choice.h"

namespace link_test {
namespace {

using namespace zlink;
using platform::MsgAnswer;
using platform::MsgIcon;
using test_support::WrittenWord;
using PolarityResultTest = BoardWordsTest;

// Turns absolute send times into offsets from t0, which the tests set to the time returned by
// cur_says. The expected lists can then give delays in milliseconds, whatever the clock stood at.
// Words keep their order, and those beyond at_most are dropped, so a test can check the start of a
// longer exchange.
std::vector<WrittenWord> words_from(const std::vector<WrittenWord>& words, platform::Millis t0,
                                    std::size_t at_most = 100) {
    std::vector<WrittenWord> out;
    for (const WrittenWord& w : words) {
        if (out.size() < at_most) out.push_back({w.time - t0, w.value});
    }
    return out;
}

// Only polarity_running is set here, so the result closes the test instead of leading to a next
// step. All three codes take the same way out: one end word to the voltage board 100 ms later, one
// level write of 0xFF, and the flag cleared. They differ in the text shown and in the message box.
TEST_F(PolarityResultTest, CtPolarityAloneEndsWithItsResult) {
    struct Case {
        float code;
        std::string shown;
        std::string box;
        std::string title;
        MsgIcon icon;
    };
    const Case cases[] = {
        {CUR_POLARITY_SUBTRACTIVE, "减极性", "极性测试完毕！", "停止输出", MsgIcon::Information},
        {CUR_POLARITY_ADDITIVE, "加极性", "极性测试完毕！", "停止输出", MsgIcon::Information},
        {CUR_POLARITY_NONE, "", "请检查接线!", "Abnormal tips", MsgIcon::Critical},
    };
    for (const Case& c : cases) {
        app::Form1& f = start_on();
        f.polarity_running = 1;
        f.expect_words_of(Step::Polarity);
        // The button is disabled and the text emptied first, so that the checks below see a change
        // made by the result and not a state left from the start.
        f.Command9.set_Enabled(false);
        f.Text27.set_Text("");
        const platform::Millis at = cur_says({c.code});
        // Port 2 is the voltage board. Without at_most the whole list is compared, so any further
        // word to that board would fail the test.
        EXPECT_EQ(words_from(words_sent(2), at),
                  (std::vector<WrittenWord>{{100, VOLT_END_POLARITY}}))
            << c.shown;
        EXPECT_EQ(new_levels(), (std::vector<std::uint32_t>{0xFF})) << c.shown;
        EXPECT_EQ(f.Text27.Text(), c.shown);
        EXPECT_EQ(f.polarity_running, 0);
        EXPECT_EQ(f.polarity_answered, 1);
        EXPECT_TRUE(f.Command9.Enabled());
        EXPECT_EQ(f.StatusBar1.Panels(1).Text(), "就绪");
        EXPECT_EQ(f.StatusBar1.Panels(2).Text(), "");
        // Asserted, not just expected, because the next lines index the first box.
        ASSERT_EQ(new_boxes().size(), 1u) << c.shown;
        EXPECT_EQ(new_boxes()[0].text, c.box);
        EXPECT_EQ(new_boxes()[0].title, c.title);
        EXPECT_EQ(new_boxes()[0].icon, c.icon);
    }
}

// With pt_ratio_running set beside pt_polarity_running, the polarity result leads on to the ratio
// step. Both the waveform board (port 3) and the current board (port 4) must be given the same
// frequency word: 51.28 for "50Hz", 62.5 for "60Hz", and the value already in pt_freq for "55".
TEST_F(PolarityResultTest, PtPolarityGoesOnWithTheRatioStep) {
    struct Case {
        std::string rated_frequency;
        float freq_word;
    };
    const Case cases[] = {{"50Hz", TEST_FREQUENCY_50}, {"60Hz", TEST_FREQUENCY_60}, {"55", 9.5f}};
    for (const Case& c : cases) {
        app::Form1& f = start_on();
        f.pt_polarity_running = f.pt_ratio_running = 1;
        f.expect_words_of(Step::Polarity);
        test_support::choose_in_list(f.Combo19, c.rated_frequency);
        f.pt_freq = 9.5f;  // kept when the rated frequency is neither 50 nor 60
        // The offsets below add up from here: 200 ms for the end of polarity plus the 1000 ms
        // stage change gives 1200 for the first waveform word, and the current board's first word
        // follows at 1300. A frequency code and its value carry the same time, 1400, as they go
        // out without a gap between them.
        const platform::Millis at = cur_says({CUR_POLARITY_ADDITIVE});
        EXPECT_EQ(f.Text31.Text(), "加极性");
        EXPECT_EQ(f.pt_polarity_running, 0);
        // End of polarity 100 + 100 ms, then the ratio step after the stage change.
        EXPECT_EQ(
            words_from(words_sent(3), at, 3),
            (std::vector<WrittenWord>{
                {1200, WAVE_SELECT_PT_RATIO}, {1400, WAVE_SET_PT_FREQUENCY}, {1400, c.freq_word}}))
            << c.rated_frequency;
        EXPECT_EQ(words_from(words_sent(4), at, 3),
                  (std::vector<WrittenWord>{
                      {1300, CUR_SELECT_PT}, {1400, CUR_SET_PT_FREQUENCY}, {1400, c.freq_word}}))
            << c.rated_frequency;
    }
}

// Without a polarity the ratio step is not started, although pt_ratio_running is set. The waveform
// board gets a single stop word, and the box about the ended test comes before the wiring message,
// so index 1 below is the wiring box.
TEST_F(PolarityResultTest, NoPtPolarityStopsThePtTestBeforeTheMessage) {
    app::Form1& f = start_on();
    f.pt_polarity_running = f.pt_ratio_running = 1;
    f.expect_words_of(Step::Polarity);
    cur_says({CUR_POLARITY_NONE});
    ASSERT_EQ(words_sent(3).size(), 1u);
    EXPECT_EQ(words_sent(3)[0].value, WAVE_STOP_PT);
    EXPECT_EQ(new_box_texts(), (std::vector<std::string>{"PT变比极性测试结束！", "请检查接线!"}));
    EXPECT_EQ(new_boxes()[1].title, "Abnormal tips");
    EXPECT_EQ(f.pt_polarity_running, 0);
}

// Here auto_polarity is 1, not the fast choice 2 of the next tests, and the result closes the
// whole sequence. The two ratios lie on either side of 50000: 120 shows the polarity in both text
// fields, while 60000 leaves them empty and adds a second box about the ratio.
TEST_F(PolarityResultTest, NormalPolarityEndsTheAutomaticSequence) {
    for (const float ratio : {120.0f, 60000.0f}) {
        app::Form1& f = start_on();
        f.auto_running = f.auto_ratio = f.auto_rct = 1;
        f.auto_polarity = 1;
        f.polarity_running = 1;
        f.expect_words_of(Step::Polarity);
        f.ct_results.ratio.turns_ratio = ratio;
        f.Check13.set_Value(1);
        f.fast_ratio_pending = 0;
        // Both buttons and the tab start in the opposite state to the one expected at the end.
        f.Command19.set_Enabled(false);
        f.Command20.set_Enabled(true);
        f.SSTab1.set_TabEnabled(2, false);
        cur_says({CUR_POLARITY_SUBTRACTIVE});
        EXPECT_EQ(new_levels(), (std::vector<std::uint32_t>{0xFF}));
        EXPECT_EQ(f.auto_running, 0);
        EXPECT_EQ(f.auto_polarity + f.auto_ratio + f.auto_rct, 0);
        EXPECT_EQ(f.fast_ratio_pending, 1);
        EXPECT_TRUE(f.Command19.Enabled());
        EXPECT_FALSE(f.Command20.Enabled());
        EXPECT_TRUE(f.SSTab1.TabEnabled(2));
        std::vector<std::string> expected{"自动单元测试结束！"};
        if (ratio > 50000) expected.push_back("变比值过大，请检查一次侧接线！");
        EXPECT_EQ(new_box_texts(), expected);
        EXPECT_EQ(f.Text51.Text(), ratio > 50000 ? "" : "减极性");
        EXPECT_EQ(f.Text27.Text(), ratio > 50000 ? "" : "减极性");
        // A sequence that ends normally sends nothing to the waveform board, unlike the cancelled
        // one below, which sends its test-end word.
        EXPECT_TRUE(words_sent(3).empty());
    }
}

// No other automatic step is switched on, so there is nothing to continue with and the question
// about going on is not raised: the end message is the only box.
TEST_F(PolarityResultTest, AdditiveFastPolarityWithNothingLeftEndsWithoutAsking) {
    app::Form1& f = start_on();
    f.auto_running = 1;
    f.auto_polarity = 2;
    f.polarity_running = 1;
    f.expect_words_of(Step::Polarity);
    cur_says({CUR_POLARITY_ADDITIVE});
    EXPECT_EQ(new_box_texts(), (std::vector<std::string>{"自动单元测试结束！"}));
    EXPECT_EQ(f.auto_polarity, 2);  // the fast-polarity choice stays
    EXPECT_EQ(f.auto_running, 0);
    EXPECT_EQ(f.Text51.Text(), "加极性");
    EXPECT_EQ(new_levels(), (std::vector<std::uint32_t>{0xFF}));
}

// The same additive result as above, but auto_ratio is still set, so the user is asked whether to
// continue.
TEST_F(PolarityResultTest, AdditiveFastPolarityCancelledStopsTheSequence) {
    app::Form1& f = start_on();
    f.auto_running = f.auto_ratio = 1;
    f.auto_polarity = 2;
    f.polarity_running = 1;
    f.expect_words_of(Step::Polarity);
    // The answer has to be queued before cur_says, since the box is raised while the result is
    // being handled.
    rt.answer_next(MsgAnswer::Cancel);
    cur_says({CUR_POLARITY_ADDITIVE});
    ASSERT_FALSE(new_boxes().empty());
    EXPECT_EQ(new_boxes()[0].text, "极性为“加极性”，是否继续测试？单击“确定”继续测试！");
    EXPECT_EQ(new_boxes()[0].title, "提示");
    // The automatic stop ran: its test-end word, and the sequence is over.
    ASSERT_FALSE(words_sent(3).empty());
    EXPECT_EQ(words_sent(3)[0].value, WAVE_TEST_END);
    EXPECT_EQ(f.auto_running, 0);
}

// Unlike the additive result with nothing left, which keeps auto_polarity at 2, a missing polarity
// resets it to 0.
TEST_F(PolarityResultTest, NoPolarityInTheSequenceStopsIt) {
    app::Form1& f = start_on();
    f.auto_running = f.auto_ratio = 1;
    f.auto_polarity = 2;
    f.polarity_running = 1;
    f.expect_words_of(Step::Polarity);
    f.fast_polarity = 1;
    f.ct_results.ratio.turns_ratio = 60000;  // not reported after a fast polarity
    cur_says({CUR_POLARITY_NONE});
    const std::vector<std::string> texts = new_box_texts();
    ASSERT_FALSE(texts.empty());
    // Only the last box is fixed, so other messages may come before the wiring one.
    EXPECT_EQ(texts.back(), "请检查接线!");
    EXPECT_EQ(f.auto_running, 0);
    EXPECT_EQ(f.auto_polarity, 0);
    EXPECT_EQ(f.polarity_answered, 1);
    EXPECT_EQ(new_levels().front(), 0xFFu);
}

// The two frequencies differ on purpose, 51.28 and 50.0, so the words sent show that the PT step
// reads pt_freq and the burden step burden_freq. Here the value follows its code after a gap of
// its own, at 200 ms, not together with it.
TEST_F(PolarityResultTest, ReadyCodesHandTheMeasurementToTheVoltageBoard) {
    app::Form1& f = start_on();
    f.pt_freq = 51.28f;
    f.link_state.burden_freq = 50.0f;
    f.expect_words_of(Step::PtRatio);
    platform::Millis at = cur_says({CUR_PT_READY});
    EXPECT_EQ(words_from(words_sent(2), at, 3),
              (std::vector<WrittenWord>{
                  {100, VOLT_SET_FREQUENCY}, {200, 51.28f}, {300, VOLT_MEASURE_SENSE}}));
    // The step is moved on before the second code, because a block acts only at the steps it
    // serves. The offsets then count from the new time in at.
    f.expect_words_of(Step::Burden);
    at = cur_says({CUR_BURDEN_READY});
    EXPECT_EQ(words_from(words_sent(2), at, 4),
              (std::vector<WrittenWord>{{100, VOLT_SET_FREQUENCY},
                                        {200, 50.0f},
                                        {300, VOLT_SELECT_BURDEN},
                                        {400, VOLT_MEASURE_LOAD}}));
}

// A marker claims the next word as data, and the marker flag is back at 0 once that word is taken.
// 4.75 has an exact binary form, so plain equality is enough.
TEST_F(PolarityResultTest, BurdenCurrentIsTheWordAfterItsMarkerWhateverItIs) {
    app::Form1& f = start_on();
    f.expect_words_of(Step::Burden);
    cur_says({CUR_MARK_BURDEN_CURRENT, 4.75f});
    EXPECT_EQ(f.link_state.fzzkdl, 4.75f);
    EXPECT_EQ(f.link_state.current.burden_current_marker, 0);
    // A code as the value is kept as the current; further on it would act as that code, but
    // no polarity pulse is waiting for it in the burden test.
    cur_says({CUR_MARK_BURDEN_CURRENT, CUR_POLARITY_NONE});
    EXPECT_EQ(f.link_state.fzzkdl, CUR_POLARITY_NONE);
    EXPECT_TRUE(new_box_texts().empty());
}

}  // namespace
}  // namespace link_test
