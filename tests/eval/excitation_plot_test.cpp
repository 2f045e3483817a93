/*
 * Checks the arithmetic behind a logarithmic excitation plot on plain arrays, without a window.
 * The range from decade_range feeds decade_step and axis_offset, which turn currents into
 * positions, while cursor_readout goes back from a picture x to a current and a voltage. A range
 * or readout that cannot be formed comes back empty.
 */
#include "eval/excitation_plot.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "vb/vb.h"

namespace {

TEST(ExcitationPlot, DecadeRangesAndLines) {
    const std::array<float, 4> amps{0.8F, 0.4F, 0.1F, 0.05F};
    const auto r = eval::decade_range(amps);
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->min, 0.01);
    EXPECT_DOUBLE_EQ(r->max, 1);
    // 0.01 to 1 spans two decades, so 900 units give 450 each.
    EXPECT_EQ(eval::decade_step(*r, 900), 450);
    // Decade lines at 90, 540, 990, labelled from Imin up.
    std::vector<std::string> labels;
    double decade = r->min;
    for (int x = 90; x <= 1000; x += eval::decade_step(*r, 900), decade *= 10) {
        labels.push_back(std::to_string(x) + ":" + vb::Format(decade, "##0.0#####"));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"90:0.01", "540:0.1", "990:1.0"}));
    EXPECT_NEAR(eval::axis_offset(0.1, *r, 900), 450, 1e-9);
}

TEST(ExcitationPlot, ValuesWithoutAPlaceOnALogAxis) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<float> values;
        bool range;
    };
    // Equal values of 1 already sit on a power of ten, so the range would have no width.
    const Case cases[] = {
        {"all zero", {0, 0, 0}, false},  {"one power of ten", {1, 1, 1}, false},
        {"negative", {-1, -2}, false},   {"a zero among positive values", {0.8F, 0.1F, 0}, true},
        {"infinite", {inf, 0.5F}, true},
    };
    for (const Case& k : cases)
        EXPECT_EQ(eval::decade_range(k.values).has_value(), k.range) << k.name;
}

TEST(ExcitationPlot, CursorReadout) {
    // Highest point first: (V, A) = (300, 1), (200, 0.1), (100, 0.01), (50, 0.005).
    const std::array<float, 4> volts{300, 200, 100, 50};
    const std::array<float, 4> amps{1, 0.1F, 0.01F, 0.005F};
    const eval::DecadeRange r{0.001, 1};
    // x = 390: Ic = 0.001 * 1000^(300/900) = 0.01; first point above it from the bottom is
    // (200, 0.1), read on the line towards (300, 1).
    const auto at = eval::cursor_readout(volts, amps, 3, r, 390);
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->amps, 0.01, 1e-12);
    // The line is extended below (200, 0.1), not drawn to (100, 0.01): 200 - 10 = 190 V.
    EXPECT_NEAR(at->volts, 200 + 100 / 0.9 * (0.01 - 0.1), 1e-4);
    // Only the highest point above the cursor current: no readout.
    EXPECT_FALSE(eval::cursor_readout(volts, amps, 3, r, 880));
    // x = 1000 lies past the axis end at 990, about 1.08 A, above every point.
    EXPECT_FALSE(eval::cursor_readout(volts, amps, 3, r, 1000));
    // Equal currents of the two points: no line.
    const std::array<float, 3> flat{0.5F, 0.5F, 0.001F};
    EXPECT_FALSE(eval::cursor_readout(volts, flat, 2, r, 340));
    // Index 9 is beyond the four points.
    EXPECT_FALSE(eval::cursor_readout(volts, amps, 9, r, 340));
}

TEST(ExcitationPlot, PointInductance) {
    EXPECT_EQ(eval::point_inductance(100, 0.01F, 314.159),
              vb::Val(vb::Format(1.4142 * 100 / (0.01F * 314.159), "###0.00000")));
    // Zero current yields 0 instead of a division by zero.
    EXPECT_EQ(eval::point_inductance(100, 0, 314.159), 0);
}

}  // namespace
