// What the voltage board's readings turn into: the first level of the ratio-error stage, the PT
// ratio and its error, the burden results.

#include <gtest/gtest.h>

#include "link/voltage_readings.h"

namespace link_test {
namespace {

using namespace zlink;

TEST(VoltageReadingRules, FirstRegulationLevelFromTheKneePoint) {
    struct Case {
        double volts, amps;
        float level;
    };
    const Case cases[] = {
        {100, 2.0, 20.0f},   {100, 1.0, 30.0f},  // strictly above 1 A for the 0.2 share
        {100, 0.6, 30.0f},   {100, 0.5, 60.0f},  // strictly above 0.5 A for the 0.3 share
        {1250, 0.1, 120.0f},                     // at most 120
        {0, 0.1, 7.5f},                          // no knee point: the fallback level
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(first_regulation_level(c.volts, c.amps, 7.5f), c.level)
            << c.volts << " " << c.amps;
    }
}

TEST(VoltageReadingRules, PtRatioAndBurdenTexts) {
    const float k = 120.0f / 1.2f;
    EXPECT_EQ(pt_ratio_text(k, 100), "10.000kV : 100V");
    EXPECT_EQ(pt_ratio_error_text(k, 100, 10), "0.000");
    EXPECT_EQ(pt_ratio_text(k, 57.74), "5.774kV : 57.74V");
    const BurdenTexts b = burden_texts(2.0f, 5.0f, 5);
    EXPECT_EQ(b.impedance, "0.4000");
    EXPECT_EQ(b.power, "10.000");
}

}  // namespace
}  // namespace link_test
