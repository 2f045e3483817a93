#include "eval/class_rounding.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using eval::round_phase_error;
using eval::round_ratio_error;

struct Case {
    float accuracy_class;
    float value;
    float expected;
};

// The result is the single nearest to the decimal step multiple, so exact comparison holds.
TEST(ClassRounding, RatioErrorsGoToTheNearestStepHalvesToTheEvenMultiple) {
    const Case cases[] = {
        {0.2F, 0.034F, 0.04F}, {0.2F, 0.024F, 0.02F}, {0.2F, 0.03F, 0.04F},
        {0.2F, 0.01F, 0.0F},   {0.2F, 0.05F, 0.04F},  {0.2F, -0.034F, -0.04F},
        {0.1F, 0.025F, 0.02F}, {0.1F, 0.035F, 0.04F}, {0.1F, 0.0259F, 0.02F},
        {0.5F, 0.125F, 0.1F},  {0.5F, 0.175F, 0.2F},  {0.5F, 0.13F, 0.15F},
        {1.0F, 0.25F, 0.2F},   {1.0F, 0.35F, 0.4F},   {0.5F, -0.175F, -0.2F},
        {0.2F, 1.234F, 1.24F}, {1.0F, -2.96F, -3.0F},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(round_ratio_error(c.accuracy_class, c.value), c.expected)
            << "class " << c.accuracy_class << ", value " << c.value;
    }
}

TEST(ClassRounding, PhaseDisplacementsGoToTheNearestStepHalvesToTheEvenMultiple) {
    const Case cases[] = {
        {0.2F, 2.5F, 2.0F},   {0.2F, 3.5F, 4.0F},   {0.2F, 2.519F, 3.0F}, {0.1F, 1.25F, 1.0F},
        {0.1F, 1.75F, 2.0F},  {0.1F, 1.3F, 1.5F},   {0.5F, 3.0F, 4.0F},   {0.5F, 5.0F, 4.0F},
        {0.5F, 3.2F, 4.0F},   {0.5F, 2.9F, 2.0F},   {1.0F, 12.5F, 10.0F}, {1.0F, 17.5F, 20.0F},
        {1.0F, 13.0F, 15.0F}, {0.2F, -3.5F, -4.0F}, {1.0F, 27.4F, 25.0F},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(round_phase_error(c.accuracy_class, c.value), c.expected)
            << "class " << c.accuracy_class << ", value " << c.value;
    }
}

TEST(ClassRounding, ClassesWithoutAStepAndZeroGiveZero) {
    for (float accuracy_class : {3.0F, 5.0F, 0.0F, 0.3F, 0.20001F, -0.2F}) {
        for (float value : {0.034F, -1.5F, 12.5F}) {
            EXPECT_EQ(round_ratio_error(accuracy_class, value), 0.0F);
            EXPECT_EQ(round_phase_error(accuracy_class, value), 0.0F);
        }
    }
    for (float accuracy_class : {0.1F, 0.2F, 0.5F, 1.0F}) {
        EXPECT_EQ(round_ratio_error(accuracy_class, 0.0F), 0.0F);
        EXPECT_EQ(round_phase_error(accuracy_class, 0.0F), 0.0F);
        EXPECT_FALSE(std::signbit(round_ratio_error(accuracy_class, -0.001F)));  // no "-0"
    }
}

// Scaled values are read through their decimal text of at most 7 digits before they are cut:
// a single just below 0.035 scales to 34.999996, which reads as 35, so the cut keeps 0.035
// (and the class 0.1 rounding gives 0.04, not 0.03); likewise just below 2.51 minutes.
TEST(ClassRounding, CutsReadTheScaledValueThroughItsDecimalText) {
    const float below_0_035 = std::nextafter(0.035F, 0.0F);
    EXPECT_EQ(round_ratio_error(0.1F, below_0_035), 0.04F);
    EXPECT_EQ(round_ratio_error(0.1F, 0.034F), 0.03F);
    const float below_2_51 = std::nextafter(2.51F, 0.0F);
    EXPECT_EQ(round_phase_error(0.2F, below_2_51), 3.0F);
    EXPECT_EQ(round_phase_error(0.2F, 2.50F), 2.0F);
}

TEST(ClassRounding, NonNumbersPassUnchanged) {
    EXPECT_TRUE(std::isnan(round_ratio_error(0.2F, std::nanf(""))));
    EXPECT_EQ(round_phase_error(0.5F, INFINITY), INFINITY);
}

}  // namespace
