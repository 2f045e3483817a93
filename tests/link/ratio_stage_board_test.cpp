// The ratio stage of a CT ratio test on the virtual clock: the current board's regulation and
// step reports fed word by word, the program's words with their pauses, the evaluation after
// the plan's last step, the result grids, the marks and the verdict message.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "link/link_codes.h"
#include "tests/support/program/program_harness.h"
#include "vb/vb.h"

namespace link_test {
namespace {

using namespace zlink;
namespace ct = app::ct;

constexpr float kFreq = TEST_FREQUENCY_50;
// Phase times that put the voltage in phase with the current.
const float kTime1 = 0.0F;
const float kTime2 = static_cast<float>(0.5 / kFreq);

struct Nameplate {
    std::string type = "P";
    std::string accuracy = "5P";
    std::string ipn = "300";
    std::string isn = "5";
    std::string va = "10";
    std::string pf = "0.8";
    std::string extension = "120";
    float lower_va = 0;
    float lower_pf = 0;
};

// A CT model for the board's reports: its secondary EMF at a level is the level less the drop
// of a small exciting current; the primary voltage follows from the turns ratio.
struct ModelCt {
    double rct = 0.3;
    double turns_ratio = 60;
    double exciting_per_volt = 1e-4;  // exciting current per volt of EMF [A/V]
};

class RatioStageTest : public test_support::ProgramHarness {
  protected:
    // The window on the ratio page with the nameplate, after the ratio start and the excitation
    // curve: the ratio stage has just been started.
    app::Form1& started(const Nameplate& n, const ModelCt& ct = {}, int tab = 2) {
        app::Form1& f = page(tab);
        rt.advance(1000);  // no identity reply: model 7
        choose(f.Combo10, n.type);
        choose(f.Combo3, n.accuracy);
        choose(f.Combo7, n.isn);
        f.Combo6.set_Text(n.ipn);
        f.Combo4.set_Text(n.pf);
        f.ct_params[ct::ct_class] = n.type;
        f.ct_params[ct::rated_ipn] = n.ipn;
        f.ct_params[ct::rated_isn] = n.isn;
        f.ct_params[ct::rated_va] = n.va;
        f.ct_params[ct::rated_pf] = n.pf;
        f.ct_params[ct::extension] = n.extension;
        f.ct_params[ct::ct_temperature] = "75";
        if (n.type == "M") f.ct_params[ct::accuracy_m] = n.accuracy;
        f.ratio_two_point = n.type == "M" ? 0 : 1;
        f.lower_burden_va = n.lower_va;
        f.lower_burden_pf = n.lower_pf;
        f.Command12_Click();
        // The excitation part is not under test here: taken as judged, with no verdict of its
        // own, so that the ratio's verdict alone tells the CT's.
        f.ct_results.excitation_awaited = false;
        // The boards acknowledge the start (the acknowledgement watchdog then stands down).
        f.Timer3.set_Enabled(false);
        f.excitation_start_pending = 0;
        f.ratio_start_pending = 0;
        // The excitation part: a curve that does not cap the levels.
        f.exc_urms[0] = 400;
        f.ct_results.rct_measured = ct.rct;
        f.ratio_stage_start();
        // The voltage board's part: the test frequency, the preliminary level and reading.
        eval::RatioStageData& d = f.link_state.ratio.data;
        f.link_state.test_freq = kFreq;
        d.bbdy[0] = 20;
        if (f.lower_burden_mode == 1) {
            d.bbdy[7] = 3;
            d.bbdy[6] = 3.6F;
        }
        const double i0 = 0.01;
        d.bbisndy[0] = 20;
        d.bbipndy = static_cast<float>((20 - static_cast<float>(ct.rct) * i0) / ct.turns_ratio);
        model = ct;
        // The first level is sent: the steps' words are expected from here on.
        f.expect_words_of(zlink::Step::RatioSteps);
        rt.advance(2000);
        forget();
        // The preliminary sample.
        board_reports_step(static_cast<float>(i0));
        return f;
    }

    void forget() {
        for (int com : {2, 3, 4}) rt.port(com).clear_written();
        boxes_seen = rt.message_boxes().size();
    }

    // The step sample and its done report, arriving now; returns the arrival time.
    platform::Millis board_reports_step(float current) {
        const platform::Millis at = rt.now_ms() + 1;
        feed_words_after(4, 1,
                         {CUR_MARK_STEP_CURRENT, current, CUR_MARK_STEP_TIME_1, kTime1,
                          CUR_MARK_STEP_TIME_2, kTime2, CUR_RATIO_STEP_DONE});
        rt.advance(1000);
        return at;
    }

    // The regulation sample of the step at `level`: no current, so the EMF is the level.
    platform::Millis board_regulates() {
        const platform::Millis at = rt.now_ms() + 1;
        feed_words_after(4, 1,
                         {CUR_MARK_REG_CURRENT, 0.0F, CUR_MARK_REG_TIME_1, kTime1,
                          CUR_MARK_REG_TIME_2, kTime2, CUR_REGULATION_STEP});
        rt.advance(1000);
        return at;
    }

    // Step k from the regulation to its done report, as the model CT answers.
    void run_step(app::Form1& f, int k) {
        board_regulates();
        const float level = f.link_state.ratio.data.bbdyjsz[static_cast<std::size_t>(k)];
        board_reports_step(static_cast<float>(level * model.exciting_per_volt));
    }

    std::vector<float> values_sent(int com) const {
        std::vector<float> v;
        for (const auto& w : const_cast<RatioStageTest*>(this)->words_sent(com)) {
            v.push_back(w.value);
        }
        return v;
    }

    std::vector<std::string> new_box_texts() const {
        std::vector<std::string> texts;
        for (std::size_t i = boxes_seen; i < rt.message_boxes().size(); ++i) {
            texts.push_back(rt.message_boxes()[i].text);
        }
        return texts;
    }

    ModelCt model;
    std::size_t boxes_seen = 0;
};

struct Plan {
    const char* name;
    Nameplate nameplate;
    int steps;
};

const Plan kPlans[] = {
    {"two steps", {}, 2},
    {"five steps", {"M", "0.2", "300", "5", "10", "0.8", "120", 10, 0.8F}, 5},
    {"ten steps", {"M", "0.2", "300", "5", "10", "0.8", "120", 2.5F, 1.0F}, 10},
};

class RatioPlanTest : public RatioStageTest, public ::testing::WithParamInterface<Plan> {};

TEST_P(RatioPlanTest, EachStepSendsItsLevelAndTheEvaluationFollowsTheLastStep) {
    {
        const Plan& plan = GetParam();
        app::Form1& f = started(plan.nameplate);
        const auto& bbdy = f.link_state.ratio.data.bbdy;
        for (int k = 1; k <= plan.steps; ++k) {
            // Step k was started by the previous report: amplitude code, level, measure order.
            const auto wave = words_sent(3);
            const auto cur = words_sent(4);
            ASSERT_EQ(wave.size(), 2U) << plan.name << " step " << k;
            ASSERT_EQ(cur.size(), 1U) << plan.name << " step " << k;
            const platform::Millis done = wave[0].time - 100;
            EXPECT_EQ(wave[0].value, WAVE_SET_AMPLITUDE);
            EXPECT_EQ(wave[1].time, done + 200);
            EXPECT_EQ(wave[1].value, bbdy[static_cast<std::size_t>(k)]) << plan.name << " " << k;
            EXPECT_EQ(cur[0].time, done + 700);
            EXPECT_EQ(cur[0].value, CUR_MEASURE_RATIO_STEP);
            EXPECT_TRUE(f.Text32.Text().empty()) << plan.name << " step " << k;

            forget();
            const platform::Millis reg = board_regulates();
            // The regulation: amplitude code, corrected amplitude, next-sample order.
            const auto reg_wave = words_sent(3);
            const auto reg_cur = words_sent(4);
            ASSERT_EQ(reg_wave.size(), 2U);
            EXPECT_EQ(reg_wave[0].time, reg + 100);
            EXPECT_EQ(reg_wave[0].value, WAVE_SET_AMPLITUDE);
            EXPECT_EQ(reg_wave[1].time, reg + 200);
            EXPECT_EQ(reg_cur.at(0).time, reg + 700);
            EXPECT_EQ(reg_cur.at(0).value, CUR_NEXT_SAMPLE);
            forget();
            const float level = f.link_state.ratio.data.bbdyjsz[static_cast<std::size_t>(k)];
            board_reports_step(static_cast<float>(level * model.exciting_per_volt));
        }
        // The report after the last step evaluated the test and stopped it.
        EXPECT_FALSE(f.Text32.Text().empty()) << plan.name;
        EXPECT_EQ(f.link_state.ratio.step, 0) << plan.name;
        EXPECT_EQ(f.ratio_running, 0) << plan.name;
        EXPECT_EQ(values_sent(3), (std::vector<float>{WAVE_TEST_END, WAVE_OUTPUT_OFF}))
            << plan.name;
        EXPECT_EQ(values_sent(4), (std::vector<float>{CUR_STOP_RATIO_STAGE})) << plan.name;
        ASSERT_EQ(new_box_texts().size(), 1U) << plan.name;
        EXPECT_EQ(new_box_texts()[0].rfind("变比测试结束！", 0), 0U) << plan.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Plans, RatioPlanTest, ::testing::ValuesIn(kPlans),
                         [](const auto& plan_info) {
                             return std::to_string(plan_info.param.steps);
                         });

TEST_F(RatioStageTest, ALevelAboveTheMaximumIsSentAsTheMaximumWhileTheTableKeepsIt) {
    Nameplate n;
    n.isn = "1";
    n.ipn = "100";
    n.va = "100";
    n.extension = "150";
    app::Form1& f = started(n);
    const float extended = f.link_state.ratio.data.bbdy[1];
    EXPECT_GT(extended, 120.0F);
    const auto wave = words_sent(3);
    ASSERT_EQ(wave.size(), 2U);
    EXPECT_EQ(wave[1].value, 120.0F);
    EXPECT_EQ(f.link_state.ratio.data.bbdy[1], extended);
}

struct Verdict {
    double turns_ratio;
    const char* ratio_mark;
    const char* message;
    const char* overall;
};

class ProtectiveVerdictTest : public RatioStageTest,
                              public ::testing::WithParamInterface<Verdict> {};

TEST_P(ProtectiveVerdictTest, AGoodAndABadProtectiveCtAndTheirVerdicts) {
    {
        const Verdict& c = GetParam();
        ModelCt ct;
        ct.turns_ratio = c.turns_ratio;
        app::Form1& f = started({}, ct);
        run_step(f, 1);
        run_step(f, 2);
        EXPECT_NEAR(f.ct_results.ratio.turns_ratio, c.turns_ratio, 1e-3);
        EXPECT_EQ(f.TextBox73[6].Text(), c.ratio_mark) << c.turns_ratio;
        EXPECT_EQ(f.TextBox73[5].Text(), "√") << c.turns_ratio;
        EXPECT_EQ(new_box_texts(), (std::vector<std::string>{c.message})) << c.turns_ratio;
        EXPECT_EQ(f.TextBox73[11].Text(), c.overall);
        // Only the rated current at the rated burden is shown for a two-step test.
        EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 5),
                  vb::Format(static_cast<double>(f.ct_results.ratio.ratio_errors[1]), "#0.000"));
        EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 4), "");
        EXPECT_EQ(f.Text66.Text(), "300:5");
        EXPECT_EQ(f.Text23.Text(),
                  vb::Format(static_cast<double>(f.ct_results.ratio.turns_ratio), "#0.000"));
    }
}

INSTANTIATE_TEST_SUITE_P(GoodAndBad, ProtectiveVerdictTest,
                         ::testing::Values(Verdict{60, "√", "变比测试结束！ 评估通过。", "通过"},
                                           Verdict{60.9, "×", "变比测试结束！ 评估失败。", "失败"}),
                         [](const auto& verdict) {
                             return std::string_view(verdict.param.ratio_mark) == "√" ? "Pass"
                                                                                      : "Fail";
                         });

TEST_F(RatioStageTest, AMeteringCtWithALowerLimitBurdenFillsBothRowsAndGetsItsClassGuessed) {
    Nameplate n{"M", "?", "300", "5", "10", "0.8", "120", 2.5F, 1.0F};
    app::Form1& f = started(n);
    for (int k = 1; k <= 10; ++k) run_step(f, k);
    EXPECT_EQ(f.lower_burden_mode, 1);
    EXPECT_EQ(f.Combo3.Text(), "0.1");  // a near-ideal CT meets the most accurate class
    EXPECT_EQ(f.MSFlexGrid2.TextMatrix(2, 0), "2.50");
    EXPECT_EQ(f.MSFlexGrid2.TextMatrix(2, 1), "1.0");
    for (int col = 3; col <= 6; ++col) {
        EXPECT_FALSE(f.MSFlexGrid2.TextMatrix(1, col).empty()) << col;
        EXPECT_FALSE(f.MSFlexGrid2.TextMatrix(2, col).empty()) << col;
        EXPECT_FALSE(f.MSFlexGrid1.TextMatrix(2, col).empty()) << col;
    }
    EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 2), "");  // no 1 % point for class 0.1
    EXPECT_EQ(f.TextBox73[6].Text(), "√");
    EXPECT_EQ(f.TextBox73[5].Text(), "√");
    EXPECT_EQ(f.ct_results.ratio_verdict, 1);
    EXPECT_EQ(f.ct_results.ratio.ratio_results_ready, 1);
}

TEST_F(RatioStageTest, TheProtectiveSetStopsATurnsRatioAboveItsLimitBeforeAnyError) {
    Nameplate n;
    n.isn = "1";
    n.ipn = "5000";
    ModelCt ct;
    ct.turns_ratio = 5051;
    app::Form1& f = started(n, ct);
    f.yjbm = MODEL_P_ONLY;
    f.ct_results.ratio.ratio_errors[1] = 7.0F;
    run_step(f, 1);
    run_step(f, 2);
    EXPECT_EQ(new_box_texts(), (std::vector<std::string>{"变比测试结束！", "变比值大于5000:1！"}));
    EXPECT_EQ(f.ct_results.ratio.ratio_errors[1], 7.0F);  // nothing computed
    EXPECT_TRUE(f.Text32.Text().empty());
}

TEST_F(RatioStageTest, AWordOfAStoppedTestIsNotTakenAsASampleOfTheNext) {
    app::Form1& f = started({});
    zlink::RatioStageState& r = f.link_state.ratio;
    struct Case {
        float code;
        zlink::SampleMarker* kind;
    };
    const Case cases[] = {{CUR_MARK_REG_TIME_2, &r.reg_time_2},
                          {CUR_MARK_STEP_TIME_1, &r.step_time_1}};
    for (const Case& c : cases) {
        // The test is stopped between a marker code and its value.
        f.expect_words_of(zlink::Step::RatioSteps);
        feed_words_after(4, 1, {c.code});
        rt.advance(100);
        ASSERT_EQ(c.kind->marker, 1) << c.code;
        f.Command13_Click();
        rt.advance(1000);
        EXPECT_EQ(c.kind->marker, 0) << c.code;  // the stop forgets it
        f.Command12_Click();
        f.Timer3.set_Enabled(false);
        // The next test's first word is no sample.
        feed_words_after(4, 1, {42.0F});
        rt.advance(100);
        EXPECT_EQ(c.kind->count, 0) << c.code;
        EXPECT_EQ(c.kind->marker, 0) << c.code;
    }
}

TEST_F(RatioStageTest, ASampleBeyondWhatABoardMeasuresEndsInTheErrorPath) {
    for (const float sample : {1e30f, -1e30f, 2e7f}) {
        app::Form1& f = started({});
        forget();
        feed_words(4, {CUR_MARK_STEP_TIME_1, sample});
        rt.advance(5000);
        const auto boxes = new_box_texts();
        ASSERT_FALSE(boxes.empty()) << sample;
        EXPECT_EQ(boxes.back(), "测试出现异常！ 电流,错误码 6。") << sample;
        EXPECT_EQ(f.ratio_running, 0) << sample;
    }
}

TEST_F(RatioStageTest, TooManySamplesEndInTheErrorPath) {
    app::Form1& f = started({});
    forget();
    for (int i = 0; i < 11; ++i) feed_words(4, {CUR_MARK_STEP_TIME_1, 0.5F});
    rt.advance(5000);
    const auto boxes = new_box_texts();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "测试出现异常！ 电流,错误码 9。");
    EXPECT_EQ(f.ratio_running, 0);
}

}  // namespace
}  // namespace link_test
