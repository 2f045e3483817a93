#include "curves/cursor_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

using namespace curves;

// Both mappings round to the nearest whole unit, a half to the even neighbour.
TEST(CursorGeometry, PositionsRoundHalfToEven) {
    struct Case {
        double zl;
        int x;
    };
    // F = 900: x = ZL + 90 exactly.
    for (const Case& c : {Case{0.5, 90}, Case{1.5, 92}, Case{2.5, 92}, Case{3.4, 93}, Case{3.6, 94},
                          Case{895, 985}}) {
        EXPECT_EQ(linear_axis_x(c.zl, 900), c.x) << c.zl;
    }
    // Log axis 0.01 ... 10 A (three decades of 300 units): 0.1 A at 390, 1 A at 690.
    EXPECT_EQ(log_axis_x(0.01, 0.01, 10), 90);
    EXPECT_EQ(log_axis_x(0.1, 0.01, 10), 390);
    EXPECT_EQ(log_axis_x(1, 0.01, 10), 690);
    EXPECT_EQ(log_axis_x(10, 0.01, 10), 990);
    // 0.5 A lies at 690 - 300 log10(2) = 599.69: 600.
    EXPECT_EQ(log_axis_x(0.5, 0.01, 10), 600);
    // The mouse's place rounds the same way.
    EXPECT_EQ(tracked_cursor_x(340.5, 0, 900), 340);
    EXPECT_EQ(tracked_cursor_x(341.5, 0, 900), 342);
    // No place for a value that no 16-bit position holds, or that is not a number.
    EXPECT_EQ(linear_axis_x(1e9, 1), std::nullopt);
    EXPECT_EQ(log_axis_x(0, 0.01, 10), std::nullopt);
    EXPECT_EQ(linear_axis_x(1, 0), std::nullopt);
}

TEST(CursorGeometry, MappingsGoBothWays) {
    EXPECT_DOUBLE_EQ(linear_axis_zl(340, 9), 2.5);
    EXPECT_DOUBLE_EQ(linear_axis_zl(90, 9), 0);
    EXPECT_NEAR(log_axis_current(390, 0.01, 10), 0.1, 1e-15);
    for (int x : {91, 340, 599, 985}) {
        EXPECT_EQ(log_axis_x(log_axis_current(x, 0.001, 100), 0.001, 100), x);
        EXPECT_EQ(linear_axis_x(linear_axis_zl(x, 13), 13), x);
    }
}

// Steps of 3 units; each direction compared with its own limit only.
TEST(CursorGeometry, StepsStopAtTheirLimits) {
    const StepLimits error = error_curve_step_limits();
    EXPECT_EQ(step_cursor(340, +1, error), 343);
    EXPECT_EQ(step_cursor(982, +1, error), 985);
    EXPECT_EQ(step_cursor(983, +1, error), 983);  // 986 would pass 985
    EXPECT_EQ(step_cursor(94, -1, error), 91);
    EXPECT_EQ(step_cursor(93, -1, error), 93);  // 90 would pass 91
    // A cursor placed left of the curve's lowest point: the left button cannot move it, the
    // right one can.
    const StepLimits excitation = excitation_step_limits(300, 800);  // x 390 ... 890
    EXPECT_EQ(step_cursor(340, -1, excitation), 340);
    EXPECT_EQ(step_cursor(340, +1, excitation), 343);
    EXPECT_EQ(step_cursor(889, +1, excitation), 889);
}

TEST(CursorGeometry, MouseIsHeldWithinTheCurve) {
    EXPECT_EQ(tracked_cursor_x(500, 100, 600), 500);
    EXPECT_EQ(tracked_cursor_x(950, 100, 600.4), 690);  // CInt(90 + 600.4)
    EXPECT_EQ(tracked_cursor_x(20, 100.6, 600), 191);   // CInt(90 + 100.6)
    EXPECT_EQ(tracked_cursor_x(std::nan(""), 100, 600), std::nullopt);
}

// Ticks 1-5 100 ms apart, 6-10 50 ms, 11-15 25 ms, then 5 ms; the count stops at its limit.
TEST(CursorGeometry, AutoRepeatStages) {
    std::vector<int> intervals;
    int interval = kFirstRepeatMs;
    std::int16_t ticks = 0;
    for (int k = 1; k <= 20; ++k) {
        intervals.push_back(interval);
        ticks = next_tick_count(ticks);
        if (const auto next = repeat_interval_at(ticks)) interval = *next;
    }
    const std::vector<int> expected{100, 100, 100, 100, 100, 50, 50, 50, 50, 50,
                                    25,  25,  25,  25,  25,  5,  5,  5,  5,  5};
    EXPECT_EQ(intervals, expected);
    EXPECT_EQ(next_tick_count(32767), 32767);
}

}  // namespace
