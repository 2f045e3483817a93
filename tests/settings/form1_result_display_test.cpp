// The result display options on the main window: the rounding option rewrites the ratio grids
// from the last results (and keeps the choice of a metering CT), "Ipn/Isn" rewrites the fast
// ratio's box.

#include <gtest/gtest.h>

#include "tests/support/program/program_harness.h"

namespace settings_test {
namespace {

namespace ct = app::ct;
class ResultDisplayTest : public test_support::ProgramHarness {
  protected:
    // The ratio page with a metering CT of the class.
    app::Form1& metering(const std::string& accuracy);
};

app::Form1& ResultDisplayTest::metering(const std::string& accuracy) {
    app::Form1& f = page(2);
    choose(f.Combo10, "M");
    f.ct_params[ct::ct_class] = "M";
    f.ct_params[ct::accuracy_m] = accuracy;
    return f;
}

TEST_F(ResultDisplayTest, BeforeAnyResultTheRoundingOptionOnlyStoresTheChoice) {
    app::Form1& f = metering("0.2");
    f.Check9.set_Value(0);
    f.MSFlexGrid2.set_TextMatrix(1, 5, "keep");
    f.Check9.set_Value(1);
    EXPECT_EQ(stored("Xiuyflag", "flag"), "1");
    EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 5), "keep");
    f.Check9.set_Value(0);
    EXPECT_EQ(stored("Xiuyflag", "flag"), "0");
}

TEST_F(ResultDisplayTest, UntickingForClassesThreeAndFiveOrAProtectiveCtStoresNothing) {
    app::Form1& f = metering("3");
    f.Check9.set_Value(1);
    f.Check9.set_Value(0);
    EXPECT_EQ(stored("Xiuyflag", "flag"), "1");
    choose(f.Combo10, "P");
    f.Check9.set_Value(1);
    f.Check9.set_Value(0);
    EXPECT_EQ(stored("Xiuyflag", "flag"), "1");
}

TEST_F(ResultDisplayTest, TheGridsFollowTheOptionFromTheLastResults) {
    app::Form1& f = metering("0.5S");
    f.Check9.set_Value(0);
    eval::RatioResults& r = f.ct_results.ratio;
    r.ratio_errors = {0.1F, 0.2F, -0.0359F, 0.3F, 0.44F, 9, 9, 9, 9, 9};
    r.phase_errors = {1, 2.349F, 3, 4, 13.3F, 9, 9, 9, 9, 9};
    r.ratio_results_ready = 1;
    f.lower_burden_mode = 0;
    f.MSFlexGrid2.set_TextMatrix(2, 5, "row 2");

    f.Check9.set_Value(1);
    EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 2), "0.45");   // 1 % shown for 0.5S, step 0.05
    EXPECT_EQ(f.MSFlexGrid1.TextMatrix(1, 2), "14");     // step 2 minutes
    EXPECT_EQ(f.MSFlexGrid2.TextMatrix(2, 5), "row 2");  // no lower-limit burden: untouched

    f.Check9.set_Value(0);
    EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 4), "-0.035");
    EXPECT_EQ(f.MSFlexGrid1.TextMatrix(1, 5), "2.35");
    EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 6), "0.100");

    f.ct_params[ct::accuracy_m] = "0.5";
    f.MSFlexGrid2.set_TextMatrix(1, 2, "kept");
    f.Check9.set_Value(1);
    EXPECT_EQ(f.MSFlexGrid2.TextMatrix(1, 2), "kept");  // no 1 % point for class 0.5
}

TEST_F(ResultDisplayTest, IpnIsnRewritesTheFastRatio) {
    struct Case {
        const char* isn_box;
        int ticked;
        const char* expected;
    };
    const Case cases[] = {
        {"5", 1, "1000.250 : 5"},
        {"5", 0, "1000 : 4.9988"},
        {"?", 1, "200.050 : 1"},
    };
    app::Form1& f = page(2);
    f.link_state.volt.coarse_ratio = 200.05F;
    f.ct_params[ct::rated_isn] = "5";
    f.ct_params[ct::rated_ipn] = "1000";
    for (const Case& c : cases) {
        choose(f.Combo7, c.isn_box);
        f.Text71.set_Text("200.050 : 1");
        f.Check16.set_Value(1 - c.ticked);
        f.Text71.set_Text("200.050 : 1");
        f.Check16.set_Value(c.ticked);
        EXPECT_EQ(f.Text71.Text(), c.expected) << c.isn_box << " " << c.ticked;
    }
    // No result shown: nothing changes.
    f.Text71.set_Text("");
    f.Check16.set_Value(0);
    EXPECT_EQ(f.Text71.Text(), "");
}

}  // namespace
}  // namespace settings_test
