#include "curves/error_curve_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "curves/cursor_geometry.h"
#include "curves/curve_points.h"
#include "vb/vb.h"

namespace {

using eval::ErrorCurve;

TEST(ErrorCurvePlot, AxisEndIsTheWholePartOfTheLargestPlusOne) {
    EXPECT_EQ(curves::axis_end(12.7), 13);
    EXPECT_EQ(curves::axis_end(12.0), 13);
    EXPECT_EQ(curves::axis_end(0), 1);
    EXPECT_EQ(curves::axis_end(-0.5), 0);  // truncated towards zero
    EXPECT_EQ(curves::linear_tick_label(13, 10), "13.0");
    EXPECT_EQ(curves::linear_tick_label(13, 5), "6.5");
}

TEST(ErrorCurvePlot, ZlRangeAndReversalCoverThePointsOfTheCurveOnly) {
    // Entry 3 is the rejected point behind the curve.
    ErrorCurve c{{{1, 8}, {2, 5}, {4, 2.5}, {6, -1}}, 2};
    const curves::ZlRange r = curves::zl_range(c);
    EXPECT_EQ(r.largest, 8.0F);
    EXPECT_EQ(r.smallest, 2.5F);
    curves::reverse_points(c);
    EXPECT_EQ(c.entries[0].m, 4);
    EXPECT_EQ(c.entries[2].m, 1);
    EXPECT_EQ(c.entries[3].m, 6);
    // All ZL negative: the largest stays 0.
    const ErrorCurve negative{{{1, -3}}, 0};
    EXPECT_EQ(curves::zl_range(negative).largest, 0.0F);
    EXPECT_EQ(curves::zl_range(negative).smallest, -3.0F);
    EXPECT_EQ(curves::zl_range(ErrorCurve{}).largest, 0.0F);
}

TEST(ErrorCurvePlot, PointPlaces) {
    const curves::PlotPlace p = curves::error_point_place({20, 6.5}, 13, 40);
    EXPECT_DOUBLE_EQ(p.x, 90 + 450);
    EXPECT_DOUBLE_EQ(p.y, 40 + 325);
}

// The error curve of an excitation curve (points lowest first), as the plot leaves it: computed,
// then reversed.
ErrorCurve plotted_curve(const std::vector<float>& amps, const std::vector<float>& volts,
                         double rct) {
    std::vector<float> irms(amps.rbegin(), amps.rend());
    std::vector<float> urms(volts.rbegin(), volts.rend());
    eval::ErrorCurveInput in;
    in.current = irms;
    in.urms = urms;
    in.uin = static_cast<int>(amps.size()) - 1;
    in.rct_measured = rct;
    in.temperature = 75;
    in.rated_secondary = 5;
    ErrorCurve c = eval::error_curve(eval::ErrorLimit::ten_percent, in);
    curves::reverse_points(c);
    return c;
}

// The M read at a ZL is shown only inside the curve's own range of M: beyond the curve's ends,
// and where a curve of hardly changing ZL (voltage proportional to current) throws the
// interpolation far off, the box stays empty, as the excitation plot's readouts do.
TEST(ErrorCurveReadout, OnlyInsideTheCurvesRangeOfM) {
    auto proportional_to = [](std::vector<float> amps) {
        std::vector<float> volts;
        for (float a : amps) volts.push_back(47.3F * a);
        return plotted_curve(amps, volts, 0.37);
    };
    const ErrorCurve hand =
        plotted_curve({0.25F, 0.5F, 1, 2, 4, 8, 16}, {20, 30, 40, 50, 60, 70, 80}, 0);
    const ErrorCurve proportional = proportional_to({0.07F, 0.13F, 0.29F, 0.61F, 1.3F, 2.7F});
    const ErrorCurve four_points = proportional_to({0.3F, 0.7F, 1.7F, 3.1F});
    struct Case {
        const char* name;
        const ErrorCurve& curve;
        double x;        // cursor place on the plot
        bool shown;      // M inside the curve's range
        bool runs_wild;  // the interpolation alone gives a value far off every point
    };
    const Case cases[] = {
        {"cursor at its start", hand, 340, true, false},
        {"cursor further right", hand, 600, true, false},
        {"left of the curve (above the largest M)", hand, 91, false, false},
        {"right of the curve (below the smallest M)", hand, 985, false, false},
        {"proportional, cursor at its start", proportional, 340, false, true},
        {"proportional, right end", proportional, 985, false, true},
        {"four measured points, cursor at its start", four_points, 340, false, true},
        {"four measured points, left end", four_points, 91, false, true},
    };
    for (const Case& c : cases) {
        ASSERT_GE(c.curve.last, 2) << c.name;
        const double zl =
            curves::linear_axis_zl(c.x, curves::axis_end(curves::zl_range(c.curve).largest));
        const auto wild =
            curves::curve_value_at(curves::error_curve_points(c.curve, false, false), zl);
        ASSERT_TRUE(wild) << c.name;
        EXPECT_EQ(std::abs(*wild) > 1e6, c.runs_wild) << c.name << ": " << *wild;
        const std::optional<double> m = curves::error_curve_multiple_at(c.curve, zl);
        EXPECT_EQ(m.has_value(), c.shown) << c.name;
        if (m) {
            EXPECT_EQ(*m, *wild) << c.name;
            EXPECT_GE(*m, c.curve.entries[std::size_t(c.curve.last)].m - 0.0005) << c.name;
            EXPECT_LE(*m, c.curve.entries[0].m + 0.0005) << c.name;
        }
    }
    // A table of equal ZL cannot be read at all.
    const ErrorCurve flat{{{4, 2}, {2, 2}, {1, 2}}, 2};
    EXPECT_FALSE(curves::error_curve_multiple_at(flat, 2));
}

// Inside the curve's span of ZL the reading is never empty: where the interpolation swings
// below the last point's M on its way to that point, the box shows the last point's M.
TEST(ErrorCurveReadout, InsideTheCurvesZlTheEndPointsMHoldsWhereTheInterpolationDipsPastIt) {
    // As the plot leaves it: ascending ZL, descending M.
    const ErrorCurve curve{{{3, 6.872}, {2, 17.105}, {1, 30.772}, {0.5, 53.851}}, 3};
    const auto table = curves::error_curve_points(curve, false, false);
    struct Case {
        double zl;
        bool dips;          // the interpolation alone reads below the last point's M (0.5)
        const char* shown;  // the box, three decimals
    };
    const Case cases[] = {
        {6.872, false, "3.000"}, {40, false, "0.627"},  {50, true, "0.500"},
        {53, true, "0.500"},     {53.7, true, "0.500"}, {53.851, false, "0.500"},
    };
    for (const Case& c : cases) {
        const std::optional<double> interpolated = curves::curve_value_at(table, c.zl);
        ASSERT_TRUE(interpolated) << c.zl;
        EXPECT_EQ(*interpolated < 0.5 - 1e-9, c.dips) << c.zl << ": " << *interpolated;
        const std::optional<double> m = curves::error_curve_multiple_at(curve, c.zl);
        ASSERT_TRUE(m) << c.zl;
        EXPECT_EQ(vb::Format(*m, "###0.000"), c.shown) << c.zl;
        EXPECT_GE(*m, 0.5) << c.zl;
        EXPECT_LE(*m, 3.0) << c.zl;
    }
}

}  // namespace
