// The crest-factor correction of a curve point: which ratios of peak to rms current are kept,
// which are replaced by peak / 1.414, and that the comparison is made on the 32-bit ratio.

#include <gtest/gtest.h>

#include "link/curve_points.h"
#include "vb/vb.h"

namespace link_test {
namespace {

using namespace zlink;

TEST(CurvePointRules, CrestFactorOutsideTheSineRangeTakesRmsFromThePeak) {
    struct Case {
        const char* what;
        float peak, rms;
        bool corrected;
    };
    const Case cases[] = {
        {"1.41: below the range", 1.41f, 1.0f, true},
        {"12: above the range", 12.0f, 1.0f, true},
        {"1.5: inside", 1.5f, 1.0f, false},
        {"exactly 1.414 stays", 1.414f, 1.0f, false},
        {"exactly 10 stays", 10.0f, 1.0f, false},
        {"1.4139 is below", 1.4139f, 1.0f, true},
        {"10.001 is above", 10.001f, 1.0f, true},
        {"a ratio of 1 (rms = peak)", 2.5f, 2.5f, true},
        {"rms above peak", 1.0f, 2.0f, true},
        {"scaled: 75 A peak over 50 A rms", 75.0f, 50.0f, false},
        {"scaled: 3 A peak over 0.2 A rms (15)", 3.0f, 0.2f, true},
        // Just under 1.414 in 64 bits, exactly 1.414 once rounded to 32 bits: kept.
        {"rounds up to 1.414", 1.41400015f, 1.00000012f, false},
        // Just over 10 in 64 bits, exactly 10 once rounded to 32 bits: kept.
        {"rounds down to 10", 10.0000029f, 1.00000024f, false},
        {"negative peak: ratio below the range", -2.0f, 1.0f, true},
    };
    for (const Case& c : cases) {
        const float expected = c.corrected ? static_cast<float>(c.peak / 1.414) : c.rms;
        EXPECT_EQ(crest_corrected_rms(c.peak, c.rms), expected) << c.what;
    }
}

TEST(CurvePointRules, ZeroRmsCurrentRaisesTheDivisionError) {
    const std::pair<float, int> cases[] = {{2.0f, vb::kDivisionByZero}, {0.0f, vb::kOverflow}};
    for (const auto& [peak, error] : cases) {
        try {
            crest_corrected_rms(peak, 0.0f);
            ADD_FAILURE() << peak << ": no error raised";
        } catch (const vb::RuntimeError& e) {
            EXPECT_EQ(e.number(), error) << peak;
        }
    }
}

}  // namespace
}  // namespace link_test
