// The excitation family against the simulated test set on the virtual clock: the starts, the
// run the current board plays (acknowledgement, DC stage, demagnetisation, curve), the end of
// each test, the watchdogs and the stops on the DC check.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/modules.h"
#include "link/link_codes.h"
#include "testctl/output_word.h"
#include "testctl/usage_log.h"
#include "tests/link/board_words_fixture.h"
#include "vb/vb.h"

namespace testctl_test {
namespace {

using namespace zlink;
using test_support::WrittenWord;

// Words on one port from `from` on, with their times relative to `from`.
std::vector<WrittenWord> words_since(test_support::TestRuntime& rt, int com,
                                     platform::Millis from) {
    std::vector<WrittenWord> out;
    for (const WrittenWord& w : rt.port(com).written_words()) {
        if (w.time >= from) out.push_back({w.time - from, w.value});
    }
    return out;
}

// The excitation run as the simulated set plays it for a 0.5 ohm CT, from the press of a start
// (time 0): the start pair, the acknowledgement 400 ms later, the excitation block, the DC
// stage through the voltage board, the demagnetisation set-up and the stop words after the
// curve.
const std::vector<WrittenWord> kRunToCurrentBoard = {
    {500, CUR_INTERFERENCE_START_1},
    {600, CUR_INTERFERENCE_START_2},
    {1106, CUR_SET_EXCITATION_FREQUENCY},
    {1206, 50.0f},
    {2206, CUR_START_EXCITATION_RUN},
    {3865, CUR_SET_DEMAG_RESISTANCE},
    {3965, 0.7f},  // loop resistance: winding 0.5 + leads 0.2
    {4065, CUR_SET_DEMAG_LIMIT},
    {4165, 6.4f},  // (0.7 + 0.1) x 8
    {4265, 1.0f},
    {4365, 10.0f},
    {5665, CUR_START_DEMAG},
};
const std::vector<WrittenWord> kRunToWaveformBoard = {
    {1306, WAVE_SETUP_BLOCK},
    {1406, 120.0f},
    {1506, 1.0f},
    {1606, 0.5f},
    {1706, 250.0f},
    {1806, 125.0f},
    {1906, 1.0f},
    {2006, 3.0f},
    {2106, 5.0f},
    {2306, WAVE_START_EXCITATION_RUN},
    {3362, WAVE_DC_STAGE_DONE},
    {3865, WAVE_SET_DEMAG_RESISTANCE},
    {3965, 0.7f},
    {4065, WAVE_SET_DEMAG_LIMIT},
    {4165, 6.4f},
    {4465, WAVE_SETUP_BLOCK},
    {4565, 120.0f},
    {4665, 1.0f},
    {4765, 0.5f},
    {4965, 313.0f},  // below 1 ohm 200 ms after the 0.5
    {5065, 313.0f},
    {5165, 1.0f},
    {5265, 3.0f},
    {5365, 5.0f},
    {5465, 8000.0f},
    {5565, 500.0f},
    {5665, WAVE_START_DEMAG},
};
const std::vector<WrittenWord> kRunToVoltageBoard = {
    {2856, VOLT_TRIGGER},      // 300 ms after the current board's relay code
    {3109, VOLT_CONTINUE_DC},  // 100 ms after the winding voltage
};

std::vector<WrittenWord> first(std::vector<WrittenWord> words, std::size_t n) {
    if (words.size() > n) words.resize(n);
    return words;
}

class ExcitationRun : public link_test::BoardWordsTest {
  protected:
    // Starts on a set of this configuration, shows `tab`, presses `press` and lets `ms` pass.
    app::Form1& run(void (app::Form1::*press)(), int tab, sim::TestSetConfig config = {},
                    platform::Millis ms = 12000) {
        app::Form1& f = start_on(config);
        f.SSTab1.set_Tab(tab);
        forget_what_was_done();
        t0 = rt.now_ms();
        (f.*press)();
        rt.advance(ms);
        return f;
    }
    std::vector<WrittenWord> sent(int com) { return words_since(rt, com, t0); }

    platform::Millis t0 = 0;
};

TEST_F(ExcitationRun, ExcitationTestWordsPausesAndEnd) {
    app::Form1& f = run(&app::Form1::Command4_Click, 1);
    const std::vector<WrittenWord> cur = sent(4);
    const std::vector<WrittenWord> wave = sent(3);
    EXPECT_EQ(first(cur, kRunToCurrentBoard.size()), kRunToCurrentBoard);
    EXPECT_EQ(first(wave, kRunToWaveformBoard.size()), kRunToWaveformBoard);
    EXPECT_EQ(sent(2), kRunToVoltageBoard);
    // After the count word: the stop words 100 ms apart, then the idle output word.
    ASSERT_EQ(wave.size(), kRunToWaveformBoard.size() + 2);
    const platform::Millis end = wave[kRunToWaveformBoard.size()].time;
    EXPECT_EQ(wave[kRunToWaveformBoard.size()].value, WAVE_TEST_END);
    EXPECT_EQ(wave.back(), (WrittenWord{end + 100, WAVE_STOP_EXCITATION}));
    EXPECT_EQ(cur.back(), (WrittenWord{end + 200, CUR_STOP_EXCITATION}));
    EXPECT_EQ(new_levels(),
              (std::vector<std::uint32_t>{testctl::OUTPUT_WORD_TEST, testctl::OUTPUT_WORD_IDLE}));
    EXPECT_EQ(new_box_texts(), std::vector<std::string>{"励磁测试结束！ 评估通过。"});
    EXPECT_EQ(f.Text24.Text(), "0.5000");
    EXPECT_EQ(f.uin, 19);
    EXPECT_EQ(f.excitation_running, 0);
    EXPECT_EQ(f.excitation_start_pending, 0);
    EXPECT_EQ(f.StatusBar1.Panels(1).Text(), "就绪");
    EXPECT_TRUE(f.Command4.Enabled());
    EXPECT_FALSE(f.Command5.Enabled());
    EXPECT_TRUE(f.Command29[3].Enabled());
}

// The simulated CT keeps a remanent flux well below its knee's flux, as a real core does: the
// remanence factor the evaluation shows lies well under 100 %.
TEST_F(ExcitationRun, TheSimulatedCtsRemanenceFactorIsWellBelowAHundredPercent) {
    app::Form1& f = run(&app::Form1::Command4_Click, 1);
    ASSERT_GT(f.uin, 0);
    const double kr = vb::Val(f.Text4.Text());
    EXPECT_GT(kr, 10) << f.Text4.Text();
    EXPECT_LT(kr, 60) << f.Text4.Text();
}

TEST_F(ExcitationRun, WindingResistanceTestLogsBothStartsAndEndsOnItsPage) {
    app::Form1& f = run(&app::Form1::Command10_Click, 3);
    // Its own start and the excitation start each switch the output to the test state.
    EXPECT_EQ(new_levels(),
              (std::vector<std::uint32_t>{testctl::OUTPUT_WORD_TEST, testctl::OUTPUT_WORD_TEST,
                                          testctl::OUTPUT_WORD_IDLE}));
    const testctl::UsageLog log(app::app_path);
    EXPECT_EQ(log.read(testctl::USAGE_SECTION_MANUAL, "CTRCT"), "1");
    EXPECT_EQ(log.read(testctl::USAGE_SECTION_MANUAL, "CTLC"), "1");
    EXPECT_NE(log.read(testctl::USAGE_SECTION_LAST, "last-run1").find("CTRCT-1"),
              std::string::npos);
    EXPECT_NE(log.read(testctl::USAGE_SECTION_LAST, "last-run2").find("CTLC-1"), std::string::npos);
    EXPECT_EQ(first(sent(4), kRunToCurrentBoard.size()), kRunToCurrentBoard);
    EXPECT_EQ(new_box_texts(), std::vector<std::string>{"直阻测试结束！"});
    EXPECT_EQ(f.Text28.Text(), "0.5000");
    EXPECT_EQ(f.Text36.Text(), "0.5963");  // 0.5 x 309.5 / (25 + 234.5)
    EXPECT_EQ(f.rct_running, 0);
    for (int tab = 0; tab < 8; ++tab) EXPECT_TRUE(f.SSTab1.TabEnabled(tab)) << tab;
    EXPECT_TRUE(f.Command10.Enabled());
    EXPECT_FALSE(f.Command14.Enabled());
}

TEST_F(ExcitationRun, DemagnetisationTestEndsWithTheCoreDemagnetised) {
    app::Form1& f = run(&app::Form1::Command15_Click, 3);
    EXPECT_EQ(first(sent(3), kRunToWaveformBoard.size()), kRunToWaveformBoard);
    EXPECT_EQ(new_box_texts(), std::vector<std::string>{"退磁结束！"});
    EXPECT_EQ(f.Text37.Text(), "退磁完成");
    EXPECT_EQ(f.demag_running, 0);
    EXPECT_EQ(new_levels().back(), testctl::OUTPUT_WORD_IDLE);
}

TEST_F(ExcitationRun, EndedWhileAnotherPageIsShownStillEndsTheTest) {
    // The excitation test locks no page: the operator looks at the settings meanwhile.
    app::Form1& f = start_on();
    f.SSTab1.set_Tab(1);
    forget_what_was_done();
    f.Command4_Click();
    rt.advance(3000);
    f.SSTab1.set_Tab(0);
    rt.advance(9000);
    EXPECT_EQ(new_levels().back(), testctl::OUTPUT_WORD_IDLE);
    EXPECT_EQ(new_box_texts(), std::vector<std::string>{"励磁测试结束！ 评估通过。"});
    for (int tab = 0; tab < 8; ++tab) EXPECT_TRUE(f.SSTab1.TabEnabled(tab)) << tab;
}

TEST_F(ExcitationRun, WatchdogsEndWhatTheBoardsLeaveHanging) {
    struct Case {
        const char* name;
        std::function<void(sim::TestSetConfig&)> fault;
        std::vector<std::string> boxes;
        platform::Millis message_after;  // from the start
    };
    const Case cases[] = {
        {"no acknowledgement",
         [](sim::TestSetConfig& c) { c.current.acknowledges_starts = false; },
         {"励磁测试结束！", "请重新上电！"},
         600 + 2000 + 300 + 100},  // Timer3 armed after the pair, three stop words, idle
        {"no DC voltage",
         [](sim::TestSetConfig& c) { c.volt_faults.silent = true; },
         {"励磁测试结束！", "Rct测试时电压采集通信错误！"},
         2509 + 10000 + 100 + 300 + 100},  // Timer4 from the DC current, pause, stop, idle
    };
    for (const Case& c : cases) {
        sim::TestSetConfig config;
        c.fault(config);
        app::Form1& f = run(&app::Form1::Command4_Click, 1, config, 15000);
        EXPECT_EQ(new_box_texts(), c.boxes) << c.name;
        ASSERT_EQ(new_boxes().size(), 2u) << c.name;
        EXPECT_EQ(new_boxes()[1].time - t0, c.message_after) << c.name;
        EXPECT_EQ(new_boxes()[1].icon, platform::MsgIcon::Critical) << c.name;
        EXPECT_EQ(new_boxes()[1].title, "停止输出") << c.name;
        EXPECT_EQ(new_levels().back(), testctl::OUTPUT_WORD_IDLE) << c.name;
        EXPECT_FALSE(f.Timer3.Enabled()) << c.name;
        EXPECT_FALSE(f.Timer4.Enabled()) << c.name;
    }
}

TEST_F(ExcitationRun, DcCheckStopsALowInductanceOrAHighResistance) {
    struct Case {
        const char* name;
        double check_ratio;
        double winding_ohm;
        std::vector<std::string> boxes;
        bool demagnetised = false;
    };
    const Case cases[] = {
        {"k = 1.5", 1.5, 0.5, {"励磁测试结束！", "负荷电感过低！"}},
        {"k just above 1.5", 1.51, 0.5, {"励磁测试结束！ 评估通过。"}, true},
        {"R = 200", 20.0, 200.0, {"励磁测试结束！ 评估失败。"}, true},
        {"R = 250", 20.0, 250.0, {"励磁测试结束！", "直阻大于200欧！"}},
    };
    for (const Case& c : cases) {
        sim::TestSetConfig config;
        config.current.dc_check_ratio = c.check_ratio;
        config.dut.ct.winding_resistance = c.winding_ohm;
        app::Form1& f = run(&app::Form1::Command4_Click, 1, config);
        const std::vector<WrittenWord> cur = sent(4);
        const bool demagnetised = std::any_of(cur.begin(), cur.end(), [](const WrittenWord& w) {
            return w.value == CUR_START_DEMAG;
        });
        EXPECT_EQ(demagnetised, c.demagnetised) << c.name;
        EXPECT_EQ(new_box_texts(), c.boxes) << c.name;
        if (!c.demagnetised) {
            EXPECT_EQ(new_boxes().back().icon, platform::MsgIcon::Critical) << c.name;
            EXPECT_EQ(f.excitation_running, 0) << c.name;
            EXPECT_EQ(new_levels().back(), testctl::OUTPUT_WORD_IDLE) << c.name;
        }
    }
}

// A winding temperature that is no number gives the measured resistance no reference: the test
// stops at the DC check with the current board's error message, before the demagnetisation,
// and no resistance referred from it is shown or kept for the ratio stage.
TEST_F(ExcitationRun, AWindingTemperatureThatIsNoNumberStopsTheTest) {
    struct Case {
        const char* temperature;
        int error;
    };
    const Case cases[] = {{"-", 13}, {"-.", 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("temperature \"") + c.temperature + "\"");
        app::Form1& f = start_on();
        f.Text30.set_Text(c.temperature);
        ASSERT_EQ(f.ct_params[app::ct::ct_temperature], c.temperature);
        f.SSTab1.set_Tab(1);
        forget_what_was_done();
        t0 = rt.now_ms();
        f.link_state.rct_75 = -1;
        f.Command4_Click();
        rt.advance(12000);
        const std::vector<WrittenWord> cur = sent(4);
        EXPECT_TRUE(std::none_of(cur.begin(), cur.end(), [](const WrittenWord& w) {
            return w.value == CUR_SET_DEMAG_RESISTANCE || w.value == CUR_START_DEMAG;
        }));
        const std::string message = "测试出现异常！ 电流,错误码 " + std::to_string(c.error) + "。";
        ASSERT_FALSE(new_boxes().empty());
        EXPECT_EQ(new_boxes().back().text, message);
        EXPECT_EQ(new_boxes().back().title, "异常提示");
        EXPECT_EQ(f.excitation_running, 0);
        EXPECT_EQ(new_levels().back(), testctl::OUTPUT_WORD_IDLE);
        EXPECT_EQ(f.Text24.Text(), "0.5000");  // the measured resistance is shown
        EXPECT_EQ(f.Text16.Text(), "");
        EXPECT_EQ(f.Text36.Text(), "");
        EXPECT_EQ(f.link_state.rct_75, -1);
    }
}

TEST_F(ExcitationRun, NoDcCurrentBlanksTheResistancesOfTheRunBefore) {
    struct Case {
        const char* name;
        void (app::Form1::*press)();
        int tab;
    };
    const Case cases[] = {{"excitation test", &app::Form1::Command4_Click, 1},
                          {"winding-resistance test", &app::Form1::Command10_Click, 3}};
    for (const Case& c : cases) {
        app::Form1& f = run(c.press, c.tab);
        const std::vector<forms::TextBox*> resistance_boxes = {&f.Text24, &f.Text28, &f.Text36,
                                                               &f.Text16, &f.Text70};
        for (forms::TextBox* box : resistance_boxes) EXPECT_NE(box->Text(), "") << c.name;

        // The next DC stage drives no current (an open winding) and then reports its check
        // current: the run stops on the DC check and no box keeps the last run's resistance.
        f.excitation_running = 1;
        f.expect_words_of(zlink::Step::DcStage);
        cur_says({CUR_MARK_DC_CURRENT, 0.0f, CUR_MARK_DC_CHECK_CURRENT, 0.05f});
        rt.advance(1000);
        for (forms::TextBox* box : resistance_boxes) EXPECT_EQ(box->Text(), "") << c.name;
        EXPECT_EQ(f.ct_results.rct_measured, 0.5) << c.name;  // kept, but not shown
        ASSERT_FALSE(new_boxes().empty()) << c.name;
        EXPECT_EQ(new_boxes().back().text, "负荷电感过低！") << c.name;
    }
}

TEST_F(ExcitationRun, CurveLengthsAndTheirEnds) {
    // The evaluation's verdict follows the end message's stem; only the stem is compared.
    struct Case {
        int points;
        std::vector<std::string> after_the_stop;
    };
    const Case cases[] = {
        {3, {"励磁数据点少于3！"}},  // count word 2
        {4, {}},                     // count word 3
        {35, {}},
        // The 36th point's first word fails and the run stops; what the board still sends of
        // the stopped run (the end marker and its count word) is dropped: one message.
        {36, {"测试出现异常！ 电流,错误码 9。"}},
    };
    for (const Case& c : cases) {
        sim::TestSetConfig config;
        config.current.curve_points = c.points;
        app::Form1& f = run(&app::Form1::Command4_Click, 1, config);
        std::vector<std::string> boxes = new_box_texts();
        ASSERT_FALSE(boxes.empty()) << c.points;
        EXPECT_EQ(boxes.front().rfind("励磁测试结束！", 0), 0u) << c.points;
        boxes.erase(boxes.begin());
        EXPECT_EQ(boxes, c.after_the_stop) << c.points;
        if (c.points <= 35) {
            EXPECT_EQ(f.uin, c.points - 1) << c.points;
        }
        EXPECT_EQ(f.excitation_running, 0) << c.points;
    }
}

// A protective set (model 5) whose curve rises above 5050 V has measured beyond its range: the
// test that holds the run stops without a verdict (the excitation's own marks stay as its
// evaluation left them). Only the end message's stem is left.
TEST_F(ExcitationRun, ACurveBeyondWhatTheProtectiveSetMeasuresEndsWithoutAVerdict) {
    struct Case {
        const char* what;
        int tab;
        void (app::Form1::*press)();
        std::string end_message;
    };
    const Case cases[] = {
        {"ratio test", 2, &app::Form1::Command12_Click, "变比测试结束！"},
        {"automatic sequence", 4, &app::Form1::Command19_Click, "自动单元测试结束！"},
    };
    for (const Case& c : cases) {
        sim::TestSetConfig config;
        config.current.model_word = static_cast<float>(MODEL_P_ONLY);
        config.dut.ct.core.knee_voltage = 4000;  // the curve's highest point at 5600 V
        app::Form1& f = start_on(config);
        f.SSTab1.set_Tab(c.tab);
        if (c.tab == 4) {
            f.Check13.set_Value(0);
            f.CheckBox1.set_Value(0);
            f.Check2.set_Value(1);
        }
        forget_what_was_done();
        (f.*c.press)();
        rt.advance(30000);
        ASSERT_GT(f.exc_urms[0], 5050.0F) << c.what;
        std::vector<std::string> ends;
        for (const auto& box : new_boxes()) {
            if (box.title == "停止输出") ends.push_back(box.text);
        }
        EXPECT_EQ(ends, (std::vector<std::string>{c.end_message})) << c.what;
        EXPECT_EQ(f.ratio_running, 0) << c.what;
        EXPECT_EQ(f.auto_running, 0) << c.what;
    }
}

}  // namespace
}  // namespace testctl_test
