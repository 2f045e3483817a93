// A failed ratio test stays failed while tests that measure no ratio follow it: the burden,
// the winding resistance stopped early and run whole, the excitation test and the automatic
// sequence without its ratio item keep the ratio's marks and verdict, the overall result reads
// "失败" after each, and the saved report and workbook say that the ratio failed. A new ratio
// start and the clearing of the test data empty them. Real runs on the simulated set.

#include <optional>
#include <string>

#include "sheets/range.h"
#include "tests/reports/report_ini_reader.h"
#include "tests/reports/simulated_set_fixture.h"
#include "tests/support/program/set_tests.h"
#include "tests/support/temp_folder.h"
#include "vb/vb.h"

namespace reports_test {
namespace {

using test_support::SetTest;

// The demo's nameplate, 300/5 A, against a CT of 1000/5 A: a ratio error of -70 %.
sim::TestSetConfig ct_of_1000_to_5() {
    sim::TestSetConfig config;
    config.dut.type = sim::DeviceUnderTest::Type::Ct;
    config.dut.ct.turns_ratio = 200;
    config.sequences.burden_test_amps = 5.0;
    return config;
}

// The automatic sequence of the excitation run's items alone (winding resistance,
// demagnetisation, excitation), as the operator ticks them: no ratio, no polarity, no fast ratio.
void excitation_items_only(app::Form1& f) {
    f.Check13.set_Value(0);
    f.CheckBox1.set_Value(0);
    f.Check2.set_Value(0);
    f.Check3.set_Value(0);
    f.Check1.set_Value(1);
}

const SetTest kAutomaticWithoutRatio{"ct_automatic_without_ratio",
                                     sim::DeviceUnderTest::Type::Ct,
                                     4,
                                     nullptr,
                                     "Command19",
                                     "Command20",
                                     excitation_items_only};

// What the window tells of the ratio test.
struct RatioTold {
    std::string phase, ratio_error, turns;  // marks 5, 6, 7
    int verdict = 0;
    std::string overall;  // the overall result, TextBox73(11)

    bool operator==(const RatioTold&) const = default;
};

std::ostream& operator<<(std::ostream& out, const RatioTold& t) {
    return out << "marks \"" << t.phase << "\" \"" << t.ratio_error << "\" \"" << t.turns
               << "\", verdict " << t.verdict << ", overall \"" << t.overall << "\"";
}

RatioTold ratio_told(app::Form1& f) {
    return {f.TextBox73[5].Text(), f.TextBox73[6].Text(), f.TextBox73[7].Text(),
            f.ct_results.ratio_verdict, f.TextBox73[11].Text()};
}

class FailedRatioKeptTest : public SimulatedSetTest {
  protected:
    // The failed ratio test: -70 % against the nameplate.
    RatioTold failed_ratio_test(app::Form1& f) {
        run(f, test_support::set_test("ct_ratio"));
        EXPECT_EQ(last_message(), "变比测试结束！ 评估失败。");
        const RatioTold told = ratio_told(f);
        EXPECT_EQ(told.ratio_error, "×");
        EXPECT_EQ(told.verdict, 2);
        EXPECT_EQ(told.overall, "失败");
        EXPECT_EQ(vb::Val(f.Text33.Text()), -70) << f.Text33.Text();
        return told;
    }
};

TEST_F(FailedRatioKeptTest, TestsThatMeasureNoRatioKeepItFailedInTheWindowAndTheReports) {
    app::Form1& f = start_on(ct_of_1000_to_5());
    const RatioTold failed = failed_ratio_test(f);
    if (HasFailure()) return;

    const SetTest& rct = test_support::set_test("ct_winding_resistance");
    const struct {
        const char* what;
        const SetTest& test;
        std::optional<int> stop_after;
        const char* message_stem;  // the test's own end message
        bool tells_excitation;     // its message adds a verdict
    } tests[] = {
        {"burden", test_support::set_test("ct_burden"), std::nullopt, "负载阻抗测试结束！", false},
        {"winding resistance stopped early", rct, 1500, "直阻测试结束！", false},
        {"winding resistance", rct, std::nullopt, "直阻测试结束！", false},
        {"excitation", test_support::set_test("ct_excitation"), std::nullopt, "励磁测试结束！",
         true},
        {"automatic without ratio", kAutomaticWithoutRatio, std::nullopt, "自动单元测试结束！",
         true},
    };
    for (const auto& t : tests) {
        SCOPED_TRACE(t.what);
        run(f, t.test, t.stop_after);
        EXPECT_EQ(ratio_told(f), failed);
        EXPECT_EQ(f.TextBox73[11].BackColor(), vb::RGB(255, 0, 0));
        // A message that tells a verdict tells the kept failure, as the result box does.
        const std::string verdict = t.tells_excitation ? " 评估失败。" : "";
        EXPECT_EQ(last_message(), t.message_stem + verdict);
    }
    // The excitation side was judged by the runs: a pass there does not make the CT pass.
    EXPECT_NE(f.ct_results.excitation_verdict, 0);

    f.Check17.set_Value(1);  // the assessment is saved with the report
    const auto book = saved_ct_workbook(f);
    ASSERT_TRUE(book);
    const std::string assessed = book->sheet("Report").range("G6").text();
    EXPECT_EQ(assessed.rfind("失败", 0), 0U) << assessed;
    EXPECT_NE(assessed.find("Ratio"), std::string::npos) << assessed;
    EXPECT_EQ(vb::Val(book->sheet("Sheet1").range("C51").text()), -70);

    const auto report =
        read_sections(unshifted(test_support::read_bytes(ct_day() / "CT_run_.zem")));
    const std::string ct_assess = section(report, "Assess").at("CT Assess");
    EXPECT_EQ(section(report, "Assess").at("AssessFlag"), "1");
    EXPECT_EQ(ct_assess.rfind("Failed", 0), 0U) << ct_assess;
    EXPECT_NE(ct_assess.find("Ratio"), std::string::npos) << ct_assess;
    EXPECT_EQ(vb::Val(section(report, "Results").at("Ratio Error (%): ")), -70);
}

TEST_F(FailedRatioKeptTest, ANewRatioStartAndTheClearingEmptyIt) {
    app::Form1& f = start_on(ct_of_1000_to_5());
    failed_ratio_test(f);
    if (HasFailure()) return;
    const RatioTold emptied{"", "", "", 0, ""};

    // The new ratio test empties the marks at its start, and judges its own.
    const SetTest& ratio = test_support::set_test("ct_ratio");
    test_support::select(f, ratio);
    ASSERT_TRUE(f.Command12.user_click());
    EXPECT_EQ(ratio_told(f), emptied);
    for (int waited = 0; test_support::runs_a_test(f) && waited < 120; ++waited) {
        rt.advance(1000);
    }
    ASSERT_FALSE(test_support::runs_a_test(f));
    EXPECT_EQ(f.ct_results.ratio_verdict, 2);
    EXPECT_EQ(f.TextBox73[11].Text(), "失败");

    // "清除现有试验数据" on the settings page.
    f.SSTab1.set_Tab(0);
    ASSERT_TRUE(f.Command6.user_click());
    EXPECT_EQ(ratio_told(f), emptied);
}

}  // namespace
}  // namespace reports_test
