#include "eval/class_rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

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
    // 0.29f * 100 is 28.999998 as a single; read as 29 it is already on the 0.01 step.
    EXPECT_EQ(round_ratio_error(0.1F, 0.29F), 0.29F);
    // Halfway between 0.28 (14 steps of 0.02) and 0.30 (15 steps): the even multiple.
    EXPECT_EQ(round_ratio_error(0.2F, 0.29F), 0.28F);
}

TEST(ClassRounding, NonNumbersPassUnchanged) {
    EXPECT_TRUE(std::isnan(round_ratio_error(0.2F, std::nanf(""))));
    EXPECT_EQ(round_phase_error(0.5F, INFINITY), INFINITY);
}

}  // namespace

// Every value of a decimal grid against the rule worked in whole numbers: cut the magnitude to
// thousandths of a percent (hundredths of a minute), take the nearest multiple of the class
// step, an exact half going to the even multiple, and read that decimal as the nearest single.
// Values with digits below the cut are cut first; negative values come back negated.
namespace whole_numbers {

long nearest_multiple(long units, long step) {
    long count = units / step;
    const long rest = units % step;
    if (2 * rest > step || (2 * rest == step && count % 2 == 1)) ++count;
    return count * step;
}

// The single nearest to units / 10^decimals, read from its decimal text.
float single_of(long units, int decimals, bool negative = false) {
    std::string text = std::to_string(units);
    if (text.size() <= static_cast<std::size_t>(decimals)) {
        text.insert(0, static_cast<std::size_t>(decimals) + 1 - text.size(), '0');
    }
    text.insert(text.size() - static_cast<std::size_t>(decimals), ".");
    if (negative) text.insert(0, "-");
    return std::strtof(text.c_str(), nullptr);
}

}  // namespace whole_numbers

TEST(ClassRounding, EveryValueOfADecimalGridFollowsTheWholeNumberRule) {
    using whole_numbers::nearest_multiple;
    using whole_numbers::single_of;
    struct Quantity {
        const char* name;
        float (*round)(float, float);
        int decimals;   // of the cut
        long limit;     // grid from 0 to limit units of the cut
        long steps[4];  // step of the classes 0.1, 0.2, 0.5, 1 in units of the cut
    };
    const Quantity quantities[] = {
        {"ratio error", round_ratio_error, 3, 5000, {10, 20, 50, 100}},
        {"phase displacement", round_phase_error, 2, 12000, {50, 100, 200, 500}},
    };
    const float classes[] = {0.1F, 0.2F, 0.5F, 1.0F};
    int compared = 0;
    for (const Quantity& q : quantities) {
        for (int c = 0; c < 4; ++c) {
            for (long units = 0; units <= q.limit; ++units) {
                const long multiple = nearest_multiple(units, q.steps[c]);
                // The value on the grid, and one with the digits 7 and 3 below the cut.
                for (long below : {-1L, 7L, 3L}) {
                    const bool negative = units % 7 == 3;
                    const float value =
                        below < 0 ? single_of(units, q.decimals, negative)
                                  : single_of(units * 10 + below, q.decimals + 1, negative);
                    const float expected =
                        single_of(multiple, q.decimals, negative && multiple != 0);
                    ASSERT_EQ(q.round(classes[c], value), expected)
                        << q.name << ", class " << classes[c] << ", value " << value;
                    ++compared;
                }
            }
        }
    }
    EXPECT_EQ(compared, 3 * 4 * (5001 + 12001));
}
