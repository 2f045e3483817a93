// The voltage board's receive handler on the main window: what each reading does next.

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "link/link_codes.h"
#include "testctl/output_word.h"
#include "tests/link/board_words_fixture.h"

namespace link_test {
namespace {

using namespace zlink;
using test_support::WrittenWord;
// Every test here feeds words to the handler as the voltage board would send them. The expected
// texts, message boxes, port writes and output levels are then compared after the virtual clock
// has moved on.
class VoltBoardTest : public BoardWordsTest {
  protected:
    // The tests use the returned time as the base for the handler's timed answers, such as `at +
    // 100`.
    platform::Millis volt_says(std::vector<float> words) {
        return board_says(Board::Volt, std::move(words));
    }
};

TEST_F(VoltBoardTest, DcVoltagesOfTheWindingResistanceStage) {
    app::Form1& f = start_on();
    f.excitation_running = 1;
    // The step must be set before the board speaks, because readings are dropped while no test
    // runs.
    f.expect_words_of(Step::DcStage);
    // A reading is two words, a marker and then its value. The negative value shows that swapped
    // polarity does not matter here.
    platform::Millis at = volt_says({VOLT_MARK_RCT_VOLTAGE, -0.5f});
    EXPECT_EQ(f.link_state.dc.winding_volts, 0.5f);  // taken as its absolute value
    // Port 2 is the voltage board, port 3 the waveform board and port 4 the current board.
    EXPECT_EQ(words_sent(2), (std::vector<WrittenWord>{{at + 100, VOLT_CONTINUE_DC}}));
    at = volt_says({VOLT_MARK_TOTAL_VOLTAGE, 0.7f});
    EXPECT_EQ(f.link_state.dc.total_volts, 0.7f);
    EXPECT_EQ(f.link_state.dc.voltage_answered, 1);
    EXPECT_EQ(f.StatusBar1.Panels(1).Text(), "励磁...");
    EXPECT_EQ(words_sent(3), (std::vector<WrittenWord>{{at + 100, WAVE_DC_STAGE_DONE}}));
    // No voltage across the winding: the leads are open and the run stops.
    volt_says({VOLT_MARK_RCT_VOLTAGE, 0.001f});
    // Gives the stop time to finish, so that its end message and the wiring hint can both be
    // checked, in that order.
    rt.advance(1000);
    EXPECT_EQ(new_box_texts(),
              (std::vector<std::string>{"励磁测试结束！", "请检查二次侧采集回路接线！"}));
    EXPECT_EQ(f.excitation_running, 0);
}

TEST_F(VoltBoardTest, BurdenResultAndItsWiringChecks) {
    struct Case {
        float volts, amps;
        const char* impedance;
        const char* power;
        std::vector<std::string> boxes;
    };
    // Impedance is volts over amps and power is that times the rated current squared: 2 / 5 = 0.4
    // and 0.4 x 5 x 5 = 10. A voltage near zero suppresses both texts. A tiny but non-zero current
    // still gives them, 2 / 0.005 = 400 and 400 x 25 = 10000, along with the wiring message.
    const Case cases[] = {
        {2.0f, 5.0f, "0.4000", "10.000", {"负载阻抗测试结束！"}},
        {0.005f, 5.0f, "", "", {"负载阻抗测试结束！", "请检查二次侧采集回路接线！"}},
        {2.0f, 0.005f, "400.0000", "10000.000", {"负载阻抗测试结束！", "请检查负载阻抗回路接线！"}},
        // No current at all: the same wiring fault, nothing computed.
        {2.0f, 0.0f, "", "", {"负载阻抗测试结束！", "请检查负载阻抗回路接线！"}},
    };
    for (const Case& c : cases) {
        app::Form1& f = start_on();
        f.Combo7.set_Text("5");
        // Blanked first, so that a text still empty at the end proves nothing was computed.
        f.Text40.set_Text("");
        f.Text41.set_Text("");
        f.burden_running = 1;
        f.expect_words_of(Step::Burden);
        // The current has to be in the state already, since the voltage reading is what triggers
        // the calculation.
        f.link_state.fzzkdl = c.amps;
        volt_says({VOLT_MARK_LOAD_VOLTAGE, c.volts});
        rt.advance(500);
        EXPECT_EQ(f.Text40.Text(), c.impedance) << c.volts << " " << c.amps;
        EXPECT_EQ(f.Text41.Text(), c.power) << c.volts << " " << c.amps;
        EXPECT_EQ(new_box_texts(), c.boxes) << c.volts << " " << c.amps;
        // The test ends in every case, whether the result is good or the wiring is at fault.
        EXPECT_EQ(f.burden_running, 0);
    }
}

// The same marker brings both readings, so the handler must tell them apart by where the test
// stands: first a check for voltage without output, then the secondary voltage for the ratio.
TEST_F(VoltBoardTest, PtReadingsResidualThenRatio) {
    app::Form1& f = start_on();
    f.Combo16.set_Text("100V");
    f.Text25.set_Text("10");
    f.pt_ratio_running = 1;
    f.link_state.pt_primary_voltage = 120.0f;
    f.expect_words_of(Step::PtResidual);
    // No residual voltage: the output goes on and the polarity start writes it once more.
    volt_says({VOLT_MARK_SENSE_VOLTAGE, 0.01f});
    EXPECT_EQ(new_levels(),
              (std::vector<std::uint32_t>{testctl::OUTPUT_WORD_TEST, testctl::OUTPUT_WORD_TEST}));
    // Phase 1 marks the residual check as passed, so the next sense voltage is taken as the
    // secondary one.
    EXPECT_EQ(f.link_state.volt.pt_read_phase, 1);
    EXPECT_EQ(f.link_state.step, Step::Polarity);
    f.expect_words_of(Step::PtRatio);  // as the polarity result leaves it
    volt_says({VOLT_MARK_SENSE_VOLTAGE, 1.2f});
    rt.advance(500);
    // 120 V over 1.2 V gives 100, and 100 x 100 V is 10 kV. That equals the rated 10 kV, hence the
    // error of 0.000 below.
    EXPECT_EQ(f.Text38.Text(), "10.000kV : 100V");
    EXPECT_EQ(f.Text72.Text(), "0.000");
    EXPECT_EQ(new_box_texts(), std::vector<std::string>{"PT变比极性测试结束！"});
    // A residual voltage before the output: wrong wiring.
    f.pt_ratio_running = 1;
    f.expect_words_of(Step::PtResidual);
    // Taken as a ratio, 120 / 0.5 would have given a result without complaint. The wiring message
    // shows it was judged as a residual.
    volt_says({VOLT_MARK_SENSE_VOLTAGE, 0.5f});
    rt.advance(500);
    // The simulated current board's answer to the polarity started above comes after its test
    // has ended: it is dropped.
    EXPECT_EQ(new_box_texts(), (std::vector<std::string>{"PT变比极性测试结束！", "请检查接线！"}));
}

TEST_F(VoltBoardTest, FastRatioFromItsCheckToItsResult) {
    app::Form1& f = start_on();
    f.Combo7.set_Text("?");
    f.fast_ratio_phase = 1;
    f.fast_ratio_pending = 1;
    f.expect_words_of(Step::FastRatio);
    // No primary voltage without output: the ratio is measured at output 10.
    const platform::Millis at = volt_says({VOLT_MARK_RATIO_PRIMARY, 0.1f});
    // Phase 1 only looks for voltage without output; phase 2 is the measurement itself.
    EXPECT_EQ(f.fast_ratio_phase, 2);
    // The amplitude goes out as a command word followed by its value, and the secondary is
    // measured only after both, so the reading belongs to the new level.
    EXPECT_EQ(words_sent(3),
              (std::vector<WrittenWord>{{at + 100, WAVE_SET_AMPLITUDE}, {at + 200, 10.0f}}));
    EXPECT_EQ(words_sent(2), (std::vector<WrittenWord>{{at + 300, VOLT_MEASURE_RATIO_SECONDARY}}));
    // A primary reading of 0 counts as 0.0001: 6 V over it is far beyond any ratio.
    volt_says({VOLT_MARK_RATIO_SECONDARY, 6.0f});
    // The primary reading completes the pair, so the ratio is worked out here: 6 / 0.0001 = 60000.
    volt_says({VOLT_MARK_RATIO_PRIMARY, 0.0f});
    rt.advance(500);
    EXPECT_EQ(f.Text71.Text(), "60000.000 : 1");
    EXPECT_EQ(new_box_texts(),
              (std::vector<std::string>{"变比值过大，请检查接线！", "快速变比测试结束！"}));
    EXPECT_EQ(f.fast_ratio_phase, 0);
}

TEST_F(VoltBoardTest, ErrorStageFirstLevelFromTheKneePoint) {
    app::Form1& f = start_on();
    f.ratio_two_point = 1;
    f.Text1.set_Text("100");
    f.Text2.set_Text("1.0");
    // While this is set, the next primary reading is stored as the zero offset and not used for a
    // ratio.
    f.link_state.zero_offset_pending = 1;
    f.expect_words_of(Step::ErrorStage);
    platform::Millis at = volt_says({VOLT_MARK_RATIO_PRIMARY, 0.002f});
    EXPECT_EQ(f.link_state.volt.zero_offset_voltage, 0.002f);
    EXPECT_EQ(words_sent(3), (std::vector<WrittenWord>{{at + 100, WAVE_START_ERROR_STAGE}}));
    EXPECT_EQ(words_sent(4), (std::vector<WrittenWord>{{at + 300, CUR_START_ERROR_STAGE}}));
    volt_says({VOLT_MARK_RATIO_SECONDARY, 5.0f});
    // The level is chosen once the primary follows the secondary, so the expected times count from
    // this word.
    at = volt_says({VOLT_MARK_RATIO_PRIMARY, 0.03f});
    // (The simulated board answers the load measurement; only the level is looked at.)
    const std::vector<WrittenWord> wave = words_sent(3);
    // Asserted, not merely expected, because the next lines index into the list.
    ASSERT_GE(wave.size(), 2u);
    EXPECT_EQ(wave[0], (WrittenWord{at + 100, WAVE_SET_AMPLITUDE}));
    EXPECT_EQ(wave[1], (WrittenWord{at + 200, 30.0f}));  // 0.3 x 100 V at a knee current of 1 A
    ASSERT_GE(words_sent(2).size(), 1u);
    EXPECT_EQ(words_sent(2)[0], (WrittenWord{at + 700, VOLT_MEASURE_LOAD}));
}

TEST_F(VoltBoardTest, AnEleventhRatioSampleTakesTheErrorPath) {
    app::Form1& f = start_on();
    f.link_state.ratio.stage = 2;
    f.expect_words_of(Step::RatioSteps);
    // Filling the count directly saves sending ten readings; the next sample is the eleventh.
    f.link_state.ratio.bbisndy_count = 10;
    volt_says({VOLT_MARK_LOAD_VOLTAGE, 1.0f});
    rt.advance(500);
    EXPECT_EQ(new_box_texts(), std::vector<std::string>{"测试出现异常！ 电压,错误码 9。"});
}

// Comparisons with NaN are false, so a plain limit check could let it pass as a good reading. Each
// case is run with NaN, both infinities and two huge finite values.
TEST_F(VoltBoardTest, AValueThatIsNoNumberIsAFailedReading) {
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::function<void(app::Form1&)> set_up;
        std::vector<float> words;  // the reading; {} for every value below
        std::vector<std::string> boxes;
    };
    // The other inputs, such as the 5 A current or the 120 V primary, are valid, so only the bad
    // voltage can cause the failure.
    const Case cases[] = {
        {"PT residual",
         [](app::Form1& f) {
             f.pt_ratio_running = 1;
             f.expect_words_of(Step::PtResidual);
         },
         {VOLT_MARK_SENSE_VOLTAGE},
         {"PT变比极性测试结束！", "请检查接线！"}},
        {"PT secondary",
         [](app::Form1& f) {
             f.pt_ratio_running = 1;
             f.link_state.volt.pt_read_phase = 1;
             f.link_state.pt_primary_voltage = 120.0f;
             f.expect_words_of(Step::PtRatio);
         },
         {VOLT_MARK_SENSE_VOLTAGE},
         {"PT变比极性测试结束！", "请检查接线！"}},
        {"burden voltage",
         [](app::Form1& f) {
             f.burden_running = 1;
             f.link_state.fzzkdl = 5.0f;
             f.expect_words_of(Step::Burden);
         },
         {VOLT_MARK_LOAD_VOLTAGE},
         {"负载阻抗测试结束！", "请检查二次侧采集回路接线！"}},
        {"fast ratio secondary",
         [](app::Form1& f) {
             f.fast_ratio_phase = 2;
             f.fast_ratio_pending = 1;
             f.expect_words_of(Step::FastRatio);
         },
         {VOLT_MARK_RATIO_SECONDARY},
         {}},
    };
    for (const Case& c : cases) {
        // Finite but beyond what any board measures is no reading either.
        for (const float value : {kNaN, kInf, -kInf, 1e30f, -1e30f}) {
            // A new start for each value keeps boxes and levels of one run out of the next.
            app::Form1& f = start_on();
            f.Text38.set_Text("");
            c.set_up(f);
            std::vector<float> words = c.words;
            words.push_back(value);
            std::vector<std::string> boxes = c.boxes;
            // The fast ratio is judged on a pair, so a valid primary of 1 V is added and the empty
            // box list of its case is replaced.
            if (c.words.front() == VOLT_MARK_RATIO_SECONDARY) {
                words.insert(words.end(), {VOLT_MARK_RATIO_PRIMARY, 1.0f});
                boxes = {"请检查二次侧接线！", "快速变比测试结束！"};
            }
            volt_says(words);
            rt.advance(1000);
            EXPECT_EQ(new_box_texts(), boxes) << c.name << " " << value;
            EXPECT_EQ(f.Text38.Text(), "") << c.name << " " << value;
            // 0xFF is the idle output word; a failed reading must never switch the test output on.
            for (std::uint32_t level : new_levels()) EXPECT_EQ(level, 0xFFu) << c.name;
            EXPECT_EQ(f.link_state.step, Step::Idle) << c.name << " " << value;
        }
    }
}

TEST_F(VoltBoardTest, APtRatioOfZeroIsAFailedReadingNotInfinity) {
    // No primary voltage ever came: K = 0 and its error would be infinite.
    app::Form1& f = start_on();
    f.Combo16.set_Text("100V");
    f.Text25.set_Text("10");
    f.pt_ratio_running = 1;
    f.link_state.volt.pt_read_phase = 1;
    // The secondary of 1.2 V is a valid reading, so the failure comes from the ratio alone, 0 /
    // 1.2 = 0.
    f.link_state.pt_primary_voltage = 0.0f;
    f.expect_words_of(Step::PtRatio);
    volt_says({VOLT_MARK_SENSE_VOLTAGE, 1.2f});
    rt.advance(500);
    EXPECT_EQ(f.Text38.Text(), "");
    EXPECT_EQ(f.Text72.Text(), "");
    EXPECT_EQ(new_box_texts(), (std::vector<std::string>{"PT变比极性测试结束！", "请检查接线！"}));
}

TEST_F(VoltBoardTest, ReadingsWhileNoTestRunsAreDropped) {
    app::Form1& f = start_on();
    // Negative zero and a value below the normal float range stand beside NaN and an ordinary
    // reading, as none may cause a reaction.
    for (const float value : {std::numeric_limits<float>::quiet_NaN(), 1.0f, -0.0f, 1e-40f}) {
        volt_says({VOLT_MARK_RATIO_PRIMARY, value, VOLT_MARK_SENSE_VOLTAGE, value,
                   VOLT_MARK_LOAD_VOLTAGE, value, VOLT_MARK_RCT_VOLTAGE, value});
        rt.advance(1000);
        EXPECT_TRUE(new_boxes().empty()) << value;
        for (int com : {2, 3, 4}) EXPECT_TRUE(words_sent(com).empty()) << value;
        EXPECT_TRUE(new_levels().empty()) << value;
    }
    // A marker left pending could make a word of a later test count as this reading's value.
    EXPECT_EQ(f.link_state.voltage.ratio_primary_marker, 0);
}

}  // namespace
}  // namespace link_test
