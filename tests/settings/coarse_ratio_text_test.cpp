#include "settings/coarse_ratio_text.h"

#include <gtest/gtest.h>

namespace {

using settings::coarse_ratio_text;

TEST(CoarseRatioText, TheThreeFormsOfTheFastRatio) {
    struct Case {
        float ratio;
        settings::CoarseRatioRatings ratings;
        const char* expected;
    };
    const Case cases[] = {
        {200.05F, {"5", true, "5", "1000"}, "1000.250 : 5"},
        {200.05F, {"5", false, "5", "1000"}, "1000 : 4.9988"},
        {12.345F, {"?", true, "?", "1000"}, "12.345 : 1"},
        {12.345F, {"?", false, "?", "?"}, "12.345 : 1"},
        {12.345F, {"5", true, "5", "500"}, "61.725 : 5"},
        {12.345F, {"5", false, "5", "500"}, "500 : 40.5022"},
        // A rating that is not a number never raises: the ratio against 1.
        {200.05F, {"5", false, "5", "?"}, "200.050 : 1"},
        {200.05F, {"5", true, "5A", "1000"}, "200.050 : 1"},
        {12.345F, {"5A", true, "5A", "500"}, "12.345 : 1"},
        {0.0F, {"5", false, "5", "1000"}, "0.000 : 1"},
        // One rounding, by the format, of the value computed from the single ratio: 5 x
        // 57.6666985 is 288.3334923, never first rounded to a single (288.3335).
        {57.6666985F, {"5", true, "5", "1000"}, "288.333 : 5"},
        {43.9584999F, {"?", true, "5", "1000"}, "43.958 : 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(coarse_ratio_text(c.ratio, c.ratings), c.expected)
            << c.ratio << " " << c.ratings.secondary_box << " " << c.ratings.as_ipn_isn;
    }
}

}  // namespace
