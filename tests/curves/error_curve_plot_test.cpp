#include "curves/error_curve_plot.h"

#include <gtest/gtest.h>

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

}  // namespace
