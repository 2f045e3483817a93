// The CT's verdict on every path, real runs on the simulated set with the window, the end
// message, the saved report file and the workbook read back: a failed ratio is never told
// passed, whether the automatic sequence ends with the ratio or goes on with the polarity; the
// marks and both verdicts are judged under the nameplate in force at every evaluation and every
// save (a class or a rated primary current changed after the test, with or without a new
// evaluation); a ratio test stopped before its ratio verdict tells none; a test that measures no
// ratio tells a kept failed ratio in its end message as the result box does; and a CT report
// saved after a PT test holds none of the PT's curve.

#include <cmath>
#include <string>

#include "tests/reports/verdict_fixture.h"
#include "tests/support/program/set_tests.h"
#include "vb/vb.h"

namespace reports_test {
namespace {

using test_support::SetTest;

// Everything a save tells agrees with the ratio verdict `verdict` (1 pass, 2 fail, 0 none) and
// with the excitation verdict of the window. A ratio measured and left without a verdict under
// the nameplate in force leaves the CT without one, unless the excitation failed.
void expect_told(const SavedVerdict& v, int verdict, int excitation_verdict) {
    EXPECT_EQ(v.ratio_verdict, verdict) << v;
    const bool failed = verdict == 2 || excitation_verdict == 2;
    const std::string overall = failed ? "失败" : verdict == 0 ? "" : "通过";
    EXPECT_EQ(v.overall, overall) << v;
    EXPECT_EQ(v.zem_assess.rfind(failed ? "Failed" : verdict == 0 ? "" : "OK", 0), 0U) << v;
    if (!failed && verdict == 0) {
        EXPECT_EQ(v.zem_assess, "") << v;
    }
    EXPECT_EQ(v.book_verdict.rfind(overall, 0), 0U) << v;
    if (overall.empty()) {
        EXPECT_EQ(v.book_verdict, "") << v;
    }
    EXPECT_EQ(v.zem_assess.find("Ratio") != std::string::npos, verdict == 2) << v;
    EXPECT_EQ(v.ratio_mark, verdict == 1 ? "√" : verdict == 2 ? "×" : "") << v;
}

// ---- the automatic sequence that goes on with the polarity after a failed ratio ----

class SequenceGoingOnTest : public VerdictInForceTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(SequenceGoingOnTest, TellsTheFailedRatioFailedInTheWindowAndTheReports) {
    app::Form1& f = start_on(ct_of_turns(kMinus70Percent));
    run(f, test_support::set_test(GetParam()));
    if (HasFailure()) return;
    EXPECT_EQ(vb::Val(f.Text33.Text()), -70) << f.Text33.Text();
    EXPECT_EQ(f.TextBox73[6].Text(), "×");
    EXPECT_EQ(f.TextBox73[11].Text(), "失败");
    EXPECT_EQ(f.TextBox73[11].BackColor(), vb::RGB(255, 0, 0));
    for (const auto& box : rt.message_boxes()) {
        EXPECT_EQ(box.text.find("评估通过"), std::string::npos) << box.text;
    }
    const SavedVerdict v = save(f);
    expect_told(v, 2, f.ct_results.excitation_verdict);
    EXPECT_EQ(vb::Val(v.zem_ratio), -70) << v;
    EXPECT_EQ(vb::Val(v.book_ratio), -70) << v;
}

INSTANTIATE_TEST_SUITE_P(NormalPolarityAndFastRatioHandOver, SequenceGoingOnTest,
                         ::testing::Values("ct_automatic", "ct_fast_ratio_then_sequence"));

// ---- a class changed after the ratio test ----

struct ClassChange {
    const char* name;
    double turns;
    const char *type, *accuracy;          // measured under
    const char *new_type, *new_accuracy;  // then chosen
    int measured_verdict, verdict_after;
};

void PrintTo(const ClassChange& c, std::ostream* out) {
    *out << c.name;
}

class ClassChangeTest : public VerdictInForceTest,
                        public ::testing::WithParamInterface<std::tuple<ClassChange, bool>> {};

TEST_P(ClassChangeTest, TheSaveTellsTheVerdictOfTheClassInForce) {
    const auto& [c, evaluate_first] = GetParam();
    app::Form1& f = start_on(ct_of_turns(c.turns));
    choose_class(f, c.type, c.accuracy);
    run(f, test_support::set_test("ct_ratio"));
    if (HasFailure()) return;
    ASSERT_EQ(f.ct_results.ratio_verdict, c.measured_verdict) << f.Text33.Text();

    choose_class(f, c.new_type, c.new_accuracy);
    if (evaluate_first) {
        evaluate(f);
        EXPECT_EQ(f.ct_results.ratio_verdict, c.verdict_after);
    }
    const SavedVerdict v = save(f);
    expect_told(v, c.verdict_after, f.ct_results.excitation_verdict);
    // The measured error is shown whenever it is judged.
    if (c.verdict_after != 0) {
        EXPECT_NE(v.zem_ratio, "") << v;
    }
}

constexpr ClassChange kClassChanges[] = {
    // -2 %: within 10P, outside 5P, and back.
    {"TenPToFiveP", 61.2, "P", "10P", "P", "5P", 1, 2},
    {"FivePToTenP", 61.2, "P", "5P", "P", "10P", 2, 1},
    // -0.5 %: outside the metering class 0.2, within 5P: the metering steps hold the rated
    // current's.
    {"MeteringToFiveP", 60.3, "M", "0.2", "P", "5P", 2, 1},
    // Two protective steps cannot judge a metering class: no ratio verdict.
    {"FivePToMetering", 60.3, "P", "5P", "M", "0.2", 1, 0},
};

INSTANTIATE_TEST_SUITE_P(WithAndWithoutEvaluation, ClassChangeTest,
                         ::testing::Combine(::testing::ValuesIn(kClassChanges), ::testing::Bool()),
                         [](const auto& param_info) {
                             return std::string(std::get<0>(param_info.param).name) +
                                    (std::get<1>(param_info.param) ? "Evaluated" : "SavedAtOnce");
                         });

// ---- a rated current changed after the ratio test ----

class RatedCurrentChangeTest : public VerdictInForceTest,
                               public ::testing::WithParamInterface<bool> {
  protected:
    // The -70 % CT measured under 5P: the ratio failed.
    app::Form1& failed_ratio_under_5p() {
        app::Form1& f = start_on(ct_of_turns(kMinus70Percent));
        choose_class(f, "P", "5P");
        run(f, test_support::set_test("ct_ratio"));
        EXPECT_EQ(f.ct_results.ratio_verdict, 2);
        return f;
    }
};

TEST_P(RatedCurrentChangeTest, ANewRatedPrimaryJudgesTheMeasuredRatioAgain) {
    const bool evaluate_first = GetParam();
    app::Form1& f = failed_ratio_under_5p();
    if (HasFailure()) return;
    ASSERT_EQ(f.Text32.Text().rfind("300:", 0), 0U) << f.Text32.Text();

    // The nameplate corrected to the CT's own 1000/5 A: the measured ratio fits it.
    f.SSTab1.set_Tab(0);
    f.Combo6.set_Text("1000");
    ASSERT_EQ(f.ct_params[app::ct::rated_ipn], "1000");
    if (evaluate_first) evaluate(f);
    const SavedVerdict v = save(f);
    expect_told(v, 1, f.ct_results.excitation_verdict);
    EXPECT_EQ(v.ratio_text.rfind("1000:", 0), 0U) << v;
    EXPECT_LT(std::abs(vb::Val(v.zem_ratio)), 1) << v;
    EXPECT_LT(std::abs(vb::Val(v.book_ratio)), 1) << v;
}

TEST_P(RatedCurrentChangeTest, ANewRatedSecondaryLeavesNoRatioResultToJudge) {
    const bool evaluate_first = GetParam();
    app::Form1& f = failed_ratio_under_5p();
    if (HasFailure()) return;

    // The steps were driven at the levels of 5 A: nothing of them fits 1 A.
    f.SSTab1.set_Tab(0);
    test_support::choose_in_list(f.Combo7, "1");
    ASSERT_EQ(f.ct_params[app::ct::rated_isn], "1");
    if (evaluate_first) evaluate(f);
    const SavedVerdict v = save(f);
    expect_told(v, 0, f.ct_results.excitation_verdict);
    EXPECT_EQ(v.ratio_text, "") << v;
    EXPECT_EQ(v.zem_ratio, "") << v;
    EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 5), "");

    // Set back, the kept measurement is judged again as it was measured.
    test_support::choose_in_list(f.Combo7, "5");
    if (evaluate_first) evaluate(f);
    expect_told(save(f), 2, f.ct_results.excitation_verdict);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutEvaluation, RatedCurrentChangeTest, ::testing::Bool(),
                         [](const auto& param_info) {
                             return std::string(param_info.param ? "Evaluated" : "SavedAtOnce");
                         });

// ---- end messages ----

TEST_F(VerdictInForceTest, TestsThatMeasureNoRatioTellAKeptFailedRatioInTheirEndMessage) {
    app::Form1& f = start_on(ct_of_turns(kMinus70Percent));
    run(f, test_support::set_test("ct_ratio"));
    if (HasFailure()) return;
    ASSERT_EQ(f.ct_results.ratio_verdict, 2);

    const SetTest automatic_without_ratio{"ct_automatic_without_ratio",
                                          sim::DeviceUnderTest::Type::Ct,
                                          4,
                                          nullptr,
                                          "Command19",
                                          "Command20",
                                          [](app::Form1& w) {
                                              w.Check13.set_Value(0);
                                              w.CheckBox1.set_Value(0);
                                              w.Check2.set_Value(0);
                                              w.Check3.set_Value(0);
                                              w.Check1.set_Value(1);
                                          }};
    const struct {
        const SetTest& test;
        const char* message;
    } tests[] = {
        {test_support::set_test("ct_excitation"), "励磁测试结束！ 评估失败。"},
        {automatic_without_ratio, "自动单元测试结束！ 评估失败。"},
    };
    for (const auto& t : tests) {
        SCOPED_TRACE(t.test.name);
        run(f, t.test);
        EXPECT_EQ(f.TextBox73[11].Text(), "失败");
        EXPECT_EQ(last_message(), t.message);
    }
}

TEST_F(VerdictInForceTest, ARatioTestStoppedBeforeItsRatioVerdictTellsNone) {
    app::Form1& f = start_on(ct_of_turns(kMinus70Percent));
    // After the excitation evaluation (a pass) and before the ratio's.
    run(f, test_support::set_test("ct_ratio"), 12000, true);
    if (HasFailure()) return;
    ASSERT_EQ(f.ct_results.excitation_verdict, 1) << "the stop came before the evaluation";
    EXPECT_EQ(f.ct_results.ratio_verdict, 0);
    EXPECT_EQ(last_message(), "变比测试结束！");
    // The ratio asked for has no verdict: the CT has none either.
    EXPECT_EQ(f.TextBox73[11].Text(), "");
}

// ---- a PT test between the CT's tests and its save ----

TEST_F(VerdictInForceTest, ACtReportSavedAfterAPtTestHoldsNoneOfThePtCurve) {
    app::Form1& f = start_on(ct_of_turns(60));
    run(f, test_support::set_test("ct_ratio"));
    if (HasFailure()) return;
    ASSERT_EQ(f.ct_results.ratio_verdict, 1);
    const int ct_points = f.uin;
    const float ct_top_volts = f.exc_urms[0];

    set->dut().type = sim::DeviceUnderTest::Type::Pt;
    run(f, test_support::set_test("pt_excitation"));
    if (HasFailure()) return;
    ASSERT_EQ(f.pt_curve_ready, 1);
    const float pt_top_volts = f.exc_urms[0];
    ASSERT_NE(pt_top_volts, ct_top_volts) << ct_points;

    const auto zem_before = files_in(ct_day());
    const auto book_before = files_in(book_day());
    f.SSTab1.set_Tab(6);
    f.Text55.set_Text("run");
    ASSERT_TRUE(f.Command22.user_click());
    const auto zem = new_file(ct_day(), zem_before);
    const auto book_path = new_file(book_day(), book_before);
    ASSERT_TRUE(zem && book_path);
    const auto report = read_sections(unshifted(test_support::read_bytes(*zem)));
    for (const auto& [key, value] : section(report, "Excitation").keys) {
        if (key.rfind("Urms(V) ", 0) == 0) {
            EXPECT_GT(std::abs(vb::Val(value) - pt_top_volts), 0.01) << key << "=" << value;
        }
    }
    const auto book = sheets::open_xlsx(book_path->string());
    ASSERT_TRUE(book);
    for (int row = 69; row < 69 + app::Form1::kCurvePoints; ++row) {
        const std::string volts = book->sheet("Sheet1").range("C" + std::to_string(row)).text();
        EXPECT_GT(std::abs(vb::Val(volts) - pt_top_volts), 0.01) << "C" << row << " " << volts;
    }
}

}  // namespace
}  // namespace reports_test
