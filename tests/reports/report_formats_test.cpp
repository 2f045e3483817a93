/*
 * Checks the number of decimals in report values, which depends on the size and kind of the value.
 */
#include "reports/report_formats.h"

#include <gtest/gtest.h>

namespace {

// The limits belong to the lower range: 1000 keeps four decimals and 1000.5 gets three; 10000
// keeps three and 10000.1 gets two.
TEST(ReportFormats, VoltageDecimalsByMagnitude) {
    const struct {
        double volts;
        const char* text;
    } cases[] = {
        {1000, "1000.0000"},
        {1000.5, "1000.500"},
        {10000, "10000.000"},
        {10000.1, "10000.10"},
        {0.5, "0.5000"},
        {0, "0.0000"},
        {static_cast<float>(10000.1), "10000.10"},
        {static_cast<float>(123.4), "123.4000"},
    };
    for (const auto& c : cases) EXPECT_EQ(reports::voltage_text(c.volts), c.text) << c.volts;
}

TEST(ReportFormats, CurrentsCurvePointsAndCounts) {
    EXPECT_EQ(reports::current_text(static_cast<float>(0.1)), "0.100000");
    EXPECT_EQ(reports::current_text(12.3456789), "12.345679");
    // Curve points have at least two decimals and at most four.
    EXPECT_EQ(reports::curve_point_text(12), "12.00");
    EXPECT_EQ(reports::curve_point_text(1.5), "1.50");
    EXPECT_EQ(reports::curve_point_text(1.23456), "1.2346");
    // No count gives empty text, not a zero.
    EXPECT_EQ(reports::count_text(std::nullopt), "");
    EXPECT_EQ(reports::count_text(17), "17");
}

}  // namespace
