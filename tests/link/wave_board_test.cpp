// The waveform board's words, driven end to end: the simulated board sends them, the program's
// receive handler answers on the virtual clock.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/link/board_words_fixture.h"

namespace link_test {
namespace {

using namespace zlink;
using platform::MsgIcon;
using test_support::WrittenWord;
using WaveBoardTest = BoardWordsTest;

void select_rated_frequency(app::Form1& f, const std::string& hz) {
    for (int i = 0; i < f.Combo8.ListCount(); ++i) {
        if (f.Combo8.List(i) == hz) f.Combo8.set_ListIndex(i);
    }
    ASSERT_EQ(f.Combo8.Text(), hz);
}

TEST_F(WaveBoardTest, RelaysAAndToVoltAtOnceBCAndDAfterTheGap) {
    struct Case {
        float word;
        int com;  // port the relayed code goes to
        float relayed;
        platform::Millis after;
    };
    const Case cases[] = {
        {WAVE_RELAY_A, 4, CUR_RELAY_A, 0},
        {WAVE_RELAY_TO_VOLT, 2, VOLT_TRIGGER, 0},
        {WAVE_HANDOVER, 4, CUR_HANDOVER_FROM_WAVE, 0},
        {WAVE_RELAY_B, 4, CUR_RELAY_B, 100},
        {WAVE_RELAY_C, 4, CUR_RELAY_C, 100},
        {WAVE_RELAY_D, 4, CUR_RELAY_D, 100},
    };
    for (const Case& c : cases) {
        app::Form1& f = start_on();
        f.expect_words_of(Step::Curve);  // relays act while a test runs
        const platform::Millis at = wave_says({c.word});
        rt.advance(500);
        EXPECT_EQ(words_sent(c.com), (std::vector<WrittenWord>{{at + c.after, c.relayed}}))
            << find_code(c.word)->name;
        for (int other : {2, 3, 4}) {
            if (other != c.com) {
                EXPECT_TRUE(words_sent(other).empty()) << find_code(c.word)->name;
            }
        }
        EXPECT_TRUE(new_boxes().empty());
        EXPECT_EQ(f.link_state.wave.value, 0.0f);
    }
}

TEST_F(WaveBoardTest, EachAlarmStopsWhatRunsThenTellsAndClearsAlarmStop) {
    struct Case {
        float alarm;
        const char* setting;  // what runs
        void (*set_up)(app::Form1&);
        std::vector<std::string> boxes;  // the stop's end message, then the alarm's
        std::vector<float> wave_words;
        std::vector<float> cur_words;
    };
    const Case cases[] = {
        {WAVE_ALARM_OVERLOAD,
         "burden test",
         [](app::Form1& f) { f.burden_running = 1; },
         {"负载阻抗测试结束！", "过载！已停止输出。"},
         {WAVE_STOP_BURDEN},
         {CUR_STOP_BURDEN}},
        {WAVE_ALARM_SECONDARY_2A,
         "winding resistance",
         [](app::Form1& f) { f.rct_running = 1; },
         {"直阻测试结束！", "二次回路电流大于2A！已停止输出。"},
         {WAVE_TEST_END, WAVE_STOP_EXCITATION},
         {CUR_STOP_EXCITATION}},
        {WAVE_ALARM_SECONDARY_5A,
         "demagnetisation",
         [](app::Form1& f) { f.demag_running = 1; },
         {"退磁测试结束！", "二次回路电流大于5A！已停止输出。"},
         {WAVE_TEST_END, WAVE_STOP_EXCITATION},
         {CUR_STOP_EXCITATION}},
        {WAVE_ALARM_SUPPLY_LOW,
         "PT polarity-ratio",
         [](app::Form1& f) { f.pt_polarity_running = f.pt_ratio_running = 1; },
         {"PT变比极性测试结束！", "仪器供电电源容量过低！请检查供电电源。"},
         {WAVE_STOP_PT},
         {CUR_STOP_PT}},
        {WAVE_ALARM_OVERLOAD_2A,
         "fast ratio",
         [](app::Form1& f) { f.fast_ratio_phase = f.fast_ratio_pending = 1; },
         {"快速变比测试结束！", "2A过载！"},
         {WAVE_OUTPUT_OFF},
         {}},
        {WAVE_ALARM_OVERHEAT,
         "ratio stage",
         [](app::Form1& f) {
             f.ratio_running = 1;
             f.link_state.ratio.stage = 2;
         },
         {"变比测试结束！", "过热！已停止输出。"},
         {WAVE_TEST_END, WAVE_OUTPUT_OFF},
         {CUR_STOP_RATIO_STAGE}},
        // In the excitation part of a ratio test the ratio stop ends the test and, inside it,
        // the excitation run, once.
        {WAVE_ALARM_OVERLOAD,
         "excitation part of a ratio test",
         [](app::Form1& f) { f.ratio_running = f.excitation_running = 1; },
         {"变比测试结束！", "过载！已停止输出。"},
         {WAVE_TEST_END, WAVE_STOP_EXCITATION},
         {CUR_STOP_EXCITATION}},
        // Nothing runs: nothing is stopped, the message is shown all the same.
        {WAVE_ALARM_OVERHEAT, "nothing", [](app::Form1&) {}, {"过热！已停止输出。"}, {}, {}},
    };
    for (const Case& c : cases) {
        app::Form1& f = start_on();
        c.set_up(f);
        wave_says({c.alarm});
        rt.advance(1000);
        const std::string what = std::string(find_code(c.alarm)->name) + " during " + c.setting;
        EXPECT_EQ(new_box_texts(), c.boxes) << what;
        const auto boxes = new_boxes();
        ASSERT_FALSE(boxes.empty()) << what;
        EXPECT_EQ(boxes.back().title, "异常提示") << what;
        EXPECT_EQ(boxes.back().icon, MsgIcon::Critical) << what;
        EXPECT_EQ(rt.port(3).written_values(), c.wave_words) << what;
        EXPECT_EQ(rt.port(4).written_values(), c.cur_words) << what;
        EXPECT_EQ(f.alarm_stop, 0) << what;
        EXPECT_EQ(f.running_flags().ratio_running + f.rct_running + f.demag_running +
                      f.burden_running + f.pt_polarity_running + f.fast_ratio_phase,
                  0)
            << what;
        if (!c.wave_words.empty()) {
            EXPECT_EQ(new_levels().back(), 0xFFu) << what;
        }
    }
}

TEST_F(WaveBoardTest, SupplyCapacityLowersTheLevelOnceThenOnlyWarns) {
    app::Form1& f = start_on();
    f.link_state.output_power_level = 8;
    wave_says({WAVE_ALARM_SUPPLY_CAPACITY});
    EXPECT_EQ(new_box_texts(), std::vector<std::string>{
                                   "励磁特性：仪器供电电源容量不够！若重试则降低仪器输出功率。"});
    EXPECT_EQ(f.link_state.output_power_level, 4);
    wave_says({WAVE_ALARM_SUPPLY_CAPACITY});
    EXPECT_EQ(new_box_texts(),
              std::vector<std::string>{"励磁特性：仪器供电电源容量过低！请检查供电电源。"});
    EXPECT_EQ(f.link_state.output_power_level, 4);
    EXPECT_EQ(f.alarm_stop, 0);

    // Before any level was used the test is stopped and the alarm itself says nothing.
    app::Form1& g = start_on();
    g.excitation_running = 1;
    wave_says({WAVE_ALARM_SUPPLY_CAPACITY});
    rt.advance(1000);
    EXPECT_EQ(new_box_texts(), std::vector<std::string>{"励磁测试结束！"});  // the stop's own
    EXPECT_EQ(rt.port(3).written_values(),
              (std::vector<float>{WAVE_TEST_END, WAVE_STOP_EXCITATION}));
    EXPECT_EQ(g.link_state.output_power_level, 0);
}

TEST_F(WaveBoardTest, AlarmStopClearedSoALaterNormalRatioEndStopsTheExcitation) {
    // An alarm with nothing running used to leave the flag set, and the next ratio stop then
    // left the excitation output on.
    app::Form1& f = start_on();
    wave_says({WAVE_ALARM_OVERLOAD});
    ASSERT_EQ(f.alarm_stop, 0);
    f.ratio_running = f.excitation_running = 1;
    forget_what_was_done();
    f.Command13_Click();
    EXPECT_EQ(rt.port(3).written_values(),
              (std::vector<float>{WAVE_TEST_END, WAVE_STOP_EXCITATION}));
    EXPECT_EQ(rt.port(4).written_values(), (std::vector<float>{CUR_STOP_EXCITATION}));
}

TEST_F(WaveBoardTest, WiringAlarmStopsEveryTestLikeTheOtherAlarms) {
    // Burden, fast ratio and PT ratio too: a wiring fault must not leave the output driving.
    struct Case {
        const char* setting;
        void (*set_up)(app::Form1&);
        std::vector<std::string> boxes;
        float stop_word;
    };
    const Case cases[] = {
        {"burden",
         [](app::Form1& f) { f.burden_running = 1; },
         {"负载阻抗测试结束！", "请检查接线！"},
         WAVE_STOP_BURDEN},
        {"fast ratio",
         [](app::Form1& f) { f.fast_ratio_phase = f.fast_ratio_pending = 1; },
         {"快速变比测试结束！", "请检查接线！"},
         WAVE_OUTPUT_OFF},
        {"PT ratio",
         [](app::Form1& f) { f.pt_ratio_running = 1; },
         {"PT变比极性测试结束！", "请检查接线！"},
         WAVE_STOP_PT},
        {"ratio",
         [](app::Form1& f) {
             f.ratio_running = 1;
             f.link_state.ratio.stage = 2;
         },
         {"变比测试结束！", "请检查接线！"},
         WAVE_OUTPUT_OFF},
    };
    for (const Case& c : cases) {
        app::Form1& f = start_on();
        c.set_up(f);
        f.alarm_stop = 0;
        wave_says({WAVE_ALARM_WIRING});
        rt.advance(1000);
        EXPECT_EQ(new_box_texts(), c.boxes) << c.setting;
        EXPECT_EQ(new_boxes().back().title, "异常提示");
        EXPECT_EQ(f.alarm_stop, 0) << c.setting;
        const std::vector<float> wave = rt.port(3).written_values();
        EXPECT_NE(std::find(wave.begin(), wave.end(), c.stop_word), wave.end()) << c.setting;
        ASSERT_FALSE(new_levels().empty()) << c.setting;
        EXPECT_EQ(new_levels().front(), 0xFFu) << c.setting;
    }
}

TEST_F(WaveBoardTest, ErrorStageStartSendsTheTestFrequencyToAllThreeBoards) {
    // The voltage board stays silent: only the waveform board's report is looked at here.
    sim::TestSetConfig config;
    config.volt_faults.silent = true;
    app::Form1& f = start_on(config);
    select_rated_frequency(f, "60Hz");
    f.expect_words_of(Step::ErrorStage);
    const platform::Millis at = wave_says({WAVE_ERROR_STAGE_READY});
    EXPECT_EQ(f.StatusBar1.Panels(1).Text(), "比差、角差...");
    EXPECT_EQ(words_sent(3), (std::vector<WrittenWord>{{at + 100, WAVE_SET_FREQUENCY},
                                                       {at + 200, TEST_FREQUENCY_60}}));
    EXPECT_EQ(words_sent(4), (std::vector<WrittenWord>{{at + 100, CUR_SET_FREQUENCY},
                                                       {at + 200, TEST_FREQUENCY_60}}));
    EXPECT_EQ(words_sent(2), (std::vector<WrittenWord>{{at + 100, VOLT_SET_FREQUENCY},
                                                       {at + 200, TEST_FREQUENCY_60},
                                                       {at + 300, VOLT_MEASURE_RATIO_PRIMARY}}));
    EXPECT_EQ(f.link_state.zero_offset_pending, 1);

    // A frequency other than 50 or 60 keeps the last test frequency; in the fast ratio the
    // report is dropped.
    f.Combo8.set_ListIndex(-1);
    wave_says({WAVE_ERROR_STAGE_READY});
    EXPECT_EQ(rt.port(3).written_values(),
              (std::vector<float>{WAVE_SET_FREQUENCY, TEST_FREQUENCY_60}));
    f.fast_ratio_phase = 1;
    f.expect_words_of(Step::FastRatio);
    wave_says({WAVE_ERROR_STAGE_READY});
    rt.advance(500);
    for (int com : {2, 3, 4}) EXPECT_TRUE(words_sent(com).empty());
}

TEST_F(WaveBoardTest, PtPrimaryVoltageMarkerAndTheIgnoredMarker) {
    app::Form1& f = start_on();
    f.expect_words_of(Step::PtRatio);
    wave_says({WAVE_MARK_PT_PRIMARY_VOLTAGE, 110.0f});
    EXPECT_EQ(f.link_state.pt_primary_voltage, 110.0f);
    EXPECT_EQ(f.link_state.wave.pt_primary_marker, 0);
    f.pt_freq = 50.0f;
    const platform::Millis at = wave_says({WAVE_PT_READY});
    EXPECT_EQ(f.link_state.pt_primary_voltage, AMPLITUDE_MAX);
    EXPECT_EQ(words_sent(4), (std::vector<WrittenWord>{{at + 100, CUR_PT_MEASURE}}));
    EXPECT_EQ(words_sent(2), (std::vector<WrittenWord>{{at + 200, VOLT_SET_FREQUENCY},
                                                       {at + 300, 50.0f},
                                                       {at + 400, VOLT_MEASURE_SENSE}}));
    // A code of the table still acts while the marker is pending and leaves it pending; the
    // value is the next word that is no code of this board (another board's code is a value).
    wave_says({WAVE_MARK_PT_PRIMARY_VOLTAGE, WAVE_RELAY_A, VOLT_MARK_RCT_VOLTAGE});
    EXPECT_EQ(rt.port(4).written_values(), std::vector<float>{CUR_RELAY_A});
    EXPECT_EQ(f.link_state.pt_primary_voltage, VOLT_MARK_RCT_VOLTAGE);
    // The ignored marker changes nothing; the word after it is handled as usual.
    wave_says({WAVE_MARK_IGNORED, WAVE_RELAY_A});
    EXPECT_EQ(rt.port(4).written_values(), std::vector<float>{CUR_RELAY_A});
}

TEST_F(WaveBoardTest, RunTimeErrorGivesOneMessageWithTheBoardWordAndTheProgramGoesOn) {
    app::Form1& f = start_on();
    f.MSComm4.set_PortOpen(false);  // passing a code on to the current board now fails
    f.expect_words_of(Step::Curve);
    wave_says({WAVE_RELAY_A});
    ASSERT_EQ(new_boxes().size(), 1u);
    EXPECT_EQ(new_boxes()[0].text, "测试出现异常！ 波形,错误码 8018。");
    EXPECT_EQ(new_boxes()[0].title, "异常提示");
    EXPECT_EQ(new_boxes()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(f.link_state.wave.value, WAVE_RELAY_A);  // the abandoned word stays
    // The error ended the dialogue; in the next one the next word is handled.
    EXPECT_EQ(f.link_state.step, Step::Idle);
    f.expect_words_of(Step::Curve);
    wave_says({WAVE_RELAY_TO_VOLT});
    EXPECT_EQ(rt.port(2).written_values(), std::vector<float>{VOLT_TRIGGER});
    EXPECT_TRUE(new_boxes().empty());
    EXPECT_FALSE(rt.exited());
}

TEST_F(WaveBoardTest, ASecondErrorWhileStoppingIsContained) {
    // The winding-resistance stop itself fails on the closed current-board port: still one
    // message, nothing left running, the output word back at idle.
    app::Form1& f = start_on();
    f.rct_running = 1;
    f.excitation_running = 1;
    f.expect_words_of(Step::Curve);
    f.MSComm4.set_PortOpen(false);
    wave_says({WAVE_RELAY_D});
    rt.advance(1000);
    EXPECT_EQ(new_box_texts(), std::vector<std::string>{"测试出现异常！ 波形,错误码 8018。"});
    ASSERT_FALSE(new_levels().empty());
    EXPECT_EQ(new_levels().back(), 0xFFu);
    EXPECT_EQ(f.rct_running, 0);
    EXPECT_EQ(f.excitation_running, 0);
    EXPECT_FALSE(rt.exited());
    // The test has ended: a relay of it that comes later drives nothing.
    wave_says({WAVE_RELAY_TO_VOLT});
    EXPECT_TRUE(rt.port(2).written_values().empty());
}

}  // namespace
}  // namespace link_test
