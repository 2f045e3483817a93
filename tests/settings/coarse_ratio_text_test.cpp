#include "settings/coarse_ratio_text.h"

#include <gtest/gtest.h>

namespace {

using settings::coarse_ratio_text;

TEST(CoarseRatioText, TheThreeFormsOfTheFastRatio) {
    struct Case {
        const char* shown;
        const char* isn_box;
        bool ipn_over_isn;
        float ratio;
        const char* isn;
        const char* ipn;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"200 : 1", "5", true, 200.05F, "5", "1000", "1000.250 : 5"},
        {"200 : 1", "5", false, 200.05F, "5", "1000", "1000 : 4.9988"},
        {"200 : 1", "?", true, 12.345F, "?", "1000", "12.345 : 1"},
        {"200 : 1", "?", false, 12.345F, "?", "?", "12.345 : 1"},
        {"", "5", true, 200.05F, "5", "1000", std::nullopt},  // no result shown
        {"0.000 : 1", "5", true, 200.05F, "5", "1000", std::nullopt},
        // A rating that is not a number never raises: the ratio against 1.
        {"200 : 1", "5", false, 200.05F, "5", "?", "200.050 : 1"},
        {"200 : 1", "5", true, 200.05F, "5A", "1000", "200.050 : 1"},
        {"200 : 1", "5", false, 0.0F, "5", "1000", "0.000 : 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(coarse_ratio_text({c.shown, c.isn_box, c.ipn_over_isn, c.ratio, c.isn, c.ipn}),
                  c.expected)
            << c.shown << " " << c.ipn_over_isn << " " << c.ratio;
    }
}

}  // namespace
