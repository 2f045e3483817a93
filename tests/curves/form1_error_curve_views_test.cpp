// The 5 % and 10 % error-curve views: the recomputed curve, its table, its plot with the cursor,
// and the shared display toggle.

#include <gtest/gtest.h>

#include "curve_view_fixture.h"
#include "vb/vb.h"

namespace {

using ErrorCurveViews = curves_test::CurveViewTest;

// The hand-computed fixture: points at the measured currents, the axis ends, the reversal.
TEST_F(ErrorCurveViews, HandComputedCurveTableAndPlot) {
    inject_hand_curve();
    app::Form1& f = window();
    show_error_curve(true, false);
    const eval::ErrorCurve& c = f.ct_results.curve10;
    struct Point {
        double m, zl;
    };
    const Point by_hand[] = {
        {0.5, 80.0 / 9}, {1, 60.0 / 9}, {2, 40.0 / 9}, {4, 50.0 / 18}, {8, 60.0 / 36}};
    // Grid 0.25, then 0.5 i: the measured currents are grid points 0, 1, 2, 4 and 8.
    const int grid_index[] = {0, 1, 2, 4, 8};
    for (int k = 0; k < 5; ++k) {
        const eval::ErrorCurvePoint& p = c.entries[std::size_t(grid_index[k])];
        EXPECT_DOUBLE_EQ(p.m, by_hand[k].m);
        EXPECT_NEAR(p.zl, by_hand[k].zl, 1e-6);
    }
    // The table lists them from the lowest M up, row r holding point r - 1.
    EXPECT_EQ(f.MSFlexGrid3.TextMatrix(1, 1), "0.500");
    EXPECT_EQ(f.MSFlexGrid3.TextMatrix(1, 2), "8.889");
    EXPECT_EQ(f.MSFlexGrid3.TextMatrix(3, 2), "4.444");
    EXPECT_EQ(f.MSFlexGrid3.TextMatrix(0, 1), "M");
    EXPECT_EQ(f.MSFlexGrid3.TextMatrix(0, 2), "ZL(Ω)");
    EXPECT_EQ(f.Frame1.Caption(), "10%误差曲线数据");
    EXPECT_EQ(f.Command3.Caption(), "10%误差曲线");
    EXPECT_FALSE(f.Command28.Visible());
    EXPECT_EQ(f.curve_view.table_view, 0);

    // The plot: ZL axis 0 ... Fix(8.889 + 1) = 9, the arrays reversed, the cursor at 340
    // reading ZL = 9 * 250 / 900 = 2.5.
    show_error_curve(true, true);
    EXPECT_EQ(f.curve_view.curve10_zl_max, static_cast<float>(80.0 / 9));
    EXPECT_TRUE(printed_near(f.Picture1, 90 + 900 - 20, 25, "9.0"));
    ASSERT_GE(c.last, 2);
    EXPECT_GT(c.entries[0].m, c.entries[std::size_t(c.last)].m);
    EXPECT_DOUBLE_EQ(c.entries[std::size_t(c.last)].m, 0.5);
    EXPECT_EQ(f.Text9.Text(), "2.500");
    EXPECT_EQ(f.curve_view.cursor_x, 340);
    EXPECT_EQ(f.curve_view.cursor_busy, 0);
    EXPECT_EQ(f.curve_view.plot_type, 2);
    EXPECT_EQ(f.Label8[0].Caption(), "(M)");
    EXPECT_EQ(f.Label8[1].Caption(), "(Ω)");
    EXPECT_EQ(f.Frame1.Caption(), "10%误差曲线");
    EXPECT_EQ(f.Command3.Caption(), "10%误差曲线数据");
    EXPECT_EQ(f.curve_view.add_to_curve10, 1);
    EXPECT_EQ(f.curve_view.table_view, 1);
}

// The grids end at 19.8 A / 19.75 A (5 %) and 19.8 A / 19.5 A (10 %): the last M of a curve
// that keeps every point.
TEST_F(ErrorCurveViews, GridEnds) {
    struct Case {
        bool ten;
        const char* in;
        int last;
        const char* last_m;
    };
    for (const Case& k : {Case{false, "1", 99, "396.000"}, Case{false, "5", 79, "79.000"},
                          Case{true, "1", 99, "198.000"}, Case{true, "5", 39, "39.000"}}) {
        inject_line(k.in);
        show_error_curve(k.ten, false);
        const eval::ErrorCurve& c = k.ten ? form->ct_results.curve10 : form->ct_results.curve5;
        EXPECT_EQ(c.last, k.last) << k.ten << k.in;
        EXPECT_EQ(form->MSFlexGrid3.TextMatrix(k.last + 1, 1), k.last_m) << k.ten << k.in;
        EXPECT_EQ(form->MSFlexGrid3.TextMatrix(k.last + 2, 1), "") << k.ten << k.in;
    }
}

// The M axis ends at Fix(M(ww) + 1) and the ZL axis at Fix(largest ZL + 1): a largest ZL of
// 12.7 gives 13 (12.0 also gives 13: see the plot helpers' test).
TEST_F(ErrorCurveViews, AxisEndsFromTheLargestValues) {
    // U = 114.3 V/A * I with Rct = 0: ZL = 114.3 / 9 = 12.7 at every grid current, all kept.
    std::vector<double> amps, volts;
    for (double a = 0.0625; a <= 2; a *= 2) {
        amps.push_back(a);
        volts.push_back(114.3 * a);
    }
    inject(amps, volts, 0, "5");
    show_error_curve(true, true);
    EXPECT_NEAR(form->curve_view.curve10_zl_max, 12.7, 1e-4);
    EXPECT_TRUE(printed_near(form->Picture1, 970, 25, "13.0"));
    EXPECT_TRUE(printed_near(form->Picture1, 520, 25, "6.5"));
    // M up to 39 (19.5 A at In = 5 A): axis 0 ... 40.
    EXPECT_TRUE(printed_near(form->Picture1, 35, 40 + 650 + 15, "40.0"));
    EXPECT_TRUE(printed_near(form->Picture1, 35, 40 + 15, "0.0"));
}

TEST_F(ErrorCurveViews, AddButtonCaptionAndCapacity) {
    inject_hand_curve();
    app::Form1& f = window();
    for (const int count : {3, 7, 8}) {
        f.curve_view.user10_count = static_cast<std::int16_t>(count);
        show_error_curve(true, true);
        EXPECT_EQ(f.Command28.Caption(), "添加( " + std::to_string(count) + ")");
        EXPECT_EQ(f.Command28.Enabled(), count < 8) << count;
        EXPECT_FALSE(f.Command31.Visible());
    }
    // The table lists the user points beside the curve.
    f.curve_view.user10_count = 2;
    f.curve_view.user10_m = {3, 5};
    f.curve_view.user10_zl = {4.25, 3.5};
    show_error_curve(true, false);
    EXPECT_EQ(f.MSFlexGrid3.TextMatrix(0, 4), "M");
    EXPECT_EQ(f.MSFlexGrid3.TextMatrix(2, 4), "5.000");
    EXPECT_EQ(f.MSFlexGrid3.TextMatrix(2, 5), "3.500");
    EXPECT_EQ(f.MSFlexGrid3.TextMatrix(3, 4), "");
}

// Fewer than three points: no cursor, the arrays keep their order and the readout boxes stay
// blocked (cursor_busy 1). Two measured points (n = 1: U = 12.5 V everywhere) with R75 = 2 ohm:
// the 10 % curve keeps 0.25 A and 0.5 A only (ZL = 12.5 / (9 I) - 2 (1 + 1/9) >= 0 up to
// I = 0.5625 A); with 10 ohm the 5 % curve keeps nothing and M(0) = 0.
TEST_F(ErrorCurveViews, PlotOfFewerThanThreePointsKeepsTheReadoutBlocked) {
    for (const bool ten : {true, false}) {
        inject({0.25, 0.5}, {12.5, 25}, ten ? 2 : 10);
        app::Form1& f = *form;
        f.curve_view.cursor_busy = 1;
        f.Text8.set_Text("old");
        f.curve_view.cursor_busy = 0;
        show_error_curve(ten, true);
        const eval::ErrorCurve& c = ten ? f.ct_results.curve10 : f.ct_results.curve5;
        if (ten) {
            EXPECT_EQ(c.last, 1);
            EXPECT_LT(c.entries[0].m, c.entries[1].m);  // not reversed
        } else {
            EXPECT_EQ(c.entries[0].m, 0);
        }
        EXPECT_EQ(f.curve_view.cursor_busy, 1) << ten;
        EXPECT_EQ(f.Text8.Text(), "old") << ten;
        // Typing now converts nothing.
        f.Text9.set_Text("1");
        EXPECT_EQ(f.Text8.Text(), "old") << ten;
    }
}

// A ZL of exactly 0 is kept by the 10 % view and dropped by the 5 % view. With R75 = 1 ohm a
// measured point on U = (D + 1) I gives ZL = (D + 1 - 1) / D - 1 = 0: U = 10 I for the 10 %
// curve, U = 20 I for the 5 % curve, read at the measured 0.25 A (grid point 1 at In = 5 A for
// 10 %, grid point 1 for 5 % too: 0.125, 0.25, ...).
TEST_F(ErrorCurveViews, ZeroZlKeptByTenPercentDroppedByFivePercent) {
    const std::vector<double> amps{0.0625, 0.125, 0.25, 0.5, 1, 2};
    std::vector<double> ten_volts, five_volts;
    for (double a : amps) {
        ten_volts.push_back(10 * a);
        five_volts.push_back(20 * a);
    }
    inject(amps, ten_volts, 1.0);
    show_error_curve(true, false);
    // Grid point 0 (0.25 A) is measured: ZL exactly 0, kept, so the next point does not
    // overwrite it.
    const eval::ErrorCurve& ten = form->ct_results.curve10;
    EXPECT_EQ(ten.entries[0].zl, 0);
    EXPECT_EQ(ten.entries[0].m, 0.5);
    EXPECT_EQ(form->MSFlexGrid3.TextMatrix(1, 2), "0.000");

    inject(amps, five_volts, 1.0);
    show_error_curve(false, false);
    // Grid point 1 (0.25 A, M = 1): ZL exactly 0 is stored as (0, 0) and not kept; the first
    // kept entry is a later grid point.
    const eval::ErrorCurve& five = form->ct_results.curve5;
    for (std::size_t k = 0; k <= std::size_t(five.last); ++k) EXPECT_NE(five.entries[k].m, 1.0);
}

TEST_F(ErrorCurveViews, WithoutCurveOnlyTheAddFlagsChange) {
    app::Form1& f = window();
    f.uin = 0;
    f.curve_view.add_to_excitation = 1;
    f.curve_view.add_to_curve5 = 1;
    f.curve_view.table_view = 1;
    f.Command31.set_Visible(true);
    f.MSFlexGrid3.set_TextMatrix(1, 1, "kept");
    f.Command3_Click();
    EXPECT_FALSE(f.Command31.Visible());
    EXPECT_EQ(f.curve_view.add_to_excitation, 0);
    EXPECT_EQ(f.curve_view.add_to_curve5, 0);
    EXPECT_EQ(f.curve_view.table_view, 1);
    EXPECT_EQ(f.MSFlexGrid3.TextMatrix(1, 1), "kept");
}

}  // namespace
