/*
 * Checks the arithmetic behind the ratio stage by calling the zlink functions directly with plain
 * numbers, with no window, port or clock. The functions cover a test in order: whether a lower
 * burden is measured and the two start levels, then the mode and level of each step, the regulated
 * amplitude and the cap on what is sent. Most tests walk a table of cases and stream the inputs
 * into the failure message, so a failing row can be told from its neighbours.
 */
#include <gtest/gtest.h>

#include <array>

#include "link/ratio_steps.h"
#include "vb/error.h"

namespace {

using zlink::RatioStepMode;

TEST(RatioSteps, TheEvaluationStartsOnTheReportAfterThePlansLastStep) {
    struct Case {
        int k;
        std::int16_t lower_burden_mode, two_point;
        RatioStepMode expected;
    };
    // Plans run 2, 5 or 10 steps, and each is probed at its last step and one past it, where
    // Evaluate must begin.
    const Case cases[] = {
        {1, 0, 1, RatioStepMode::TwoStep},   {2, 0, 1, RatioStepMode::TwoStep},
        {3, 0, 1, RatioStepMode::Evaluate},  {1, 0, 0, RatioStepMode::FiveStep},
        {5, 0, 0, RatioStepMode::FiveStep},  {6, 0, 0, RatioStepMode::Evaluate},
        {1, 1, 0, RatioStepMode::TenStep},   {10, 1, 0, RatioStepMode::TenStep},
        {11, 1, 0, RatioStepMode::Evaluate}, {2, 1, 1, RatioStepMode::TenStep},  // ten wins
        {10, 1, 1, RatioStepMode::TenStep},  {11, 1, 1, RatioStepMode::Evaluate},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zlink::ratio_step_mode(c.k, c.lower_burden_mode, c.two_point), c.expected)
            << "step " << c.k << " lower " << c.lower_burden_mode << " two " << c.two_point;
    }
}

TEST(RatioSteps, PercentLevelsFollowTheHundredPercentLevelOfTheirBurden) {
    std::array<float, 11> bbdy{};
    bbdy[1] = 120;
    bbdy[2] = 100;
    bbdy[6] = 60;
    bbdy[7] = 50;
    // Steps 3 to 5 are 20, 5 and 1 % of slot 2 (100), and steps 8 to 10 the same shares of slot 7
    // (50).
    const float expected[] = {0, 120, 100, 20, 5, 1, 60, 50, 10, 2.5F, 0.5F};
    for (int k = 1; k <= 10; ++k) {
        EXPECT_FLOAT_EQ(zlink::step_level(bbdy, k), expected[k]) << "step " << k;
        // The derived slots start at zero, so this passes only if step_level also writes its
        // result back into the array.
        EXPECT_FLOAT_EQ(bbdy[static_cast<std::size_t>(k)], expected[k]) << "kept for step " << k;
    }
    // The array ends at index 10, so step 11 must raise an error.
    EXPECT_THROW(zlink::step_level(bbdy, 11), vb::RuntimeError);
}

TEST(RatioSteps, ALevelAboveTheMaximumIsSentAsTheMaximum) {
    EXPECT_EQ(zlink::amplitude_word(140.0F), 120.0F);
    EXPECT_EQ(zlink::amplitude_word(120.0F), 120.0F);
    EXPECT_EQ(zlink::amplitude_word(119.5F), 119.5F);
}

TEST(RatioRegulation, TheAmplitudeRisesByTheMissingEmfAndNeverFalls) {
    struct Case {
        float target, emf, expected;
    };
    // Below the target the result is twice the target less the EMF: 2 * 40 - 0.5 = 79.5.
    const Case cases[] = {
        {80, 20, 120},  // 140, sent as the maximum
        {50, 30, 70},   // the missing 20 V added
        {50, 50, 50},   // at the target: unchanged
        {50, 60, 50},   // above it: never lowered
        {10, -30, 10},  // more than three times the target: the target
        {10, -10, 30},  // exactly three times
        {-10, -5, 0},   // a negative target sends 0
        {-10, -30, 0},  //
        {40, 0.5F, 79.5F},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(zlink::regulated_amplitude(c.target, c.emf), c.expected)
            << c.target << " / " << c.emf;
    }
    EXPECT_THROW(zlink::regulated_amplitude(0, 0), vb::RuntimeError);
}

TEST(RatioSteps, TheLowerLimitBurdenCountsOnlyWhenItDiffersFromTheRatedOne) {
    EXPECT_EQ(zlink::lower_burden_mode_of("10", "0.8", 0, 2.5F, 1.0F), 1);
    EXPECT_EQ(zlink::lower_burden_mode_of("10", "0.8", 0, 10.0F, 0.8F), 0);
    EXPECT_EQ(zlink::lower_burden_mode_of("10", "0.8", 0, 10.0F, 1.0F), 1);
    // A rated value that is not a number turns the mode off, and so does a 1 as third argument.
    EXPECT_EQ(zlink::lower_burden_mode_of("?", "0.8", 0, 2.5F, 1.0F), 0);
    EXPECT_EQ(zlink::lower_burden_mode_of("10", "?", 0, 2.5F, 1.0F), 0);
    EXPECT_EQ(zlink::lower_burden_mode_of("10", "0.8", 1, 2.5F, 1.0F), 0);
}

TEST(RatioSteps, TheCurveCapsTheExtendedLevelAndMovesTheRatedLevelWithIt) {
    struct Case {
        float rated_emf;
        double extension;
        float highest, at_half_amp;
        float extended, rated;
    };
    // The extended level is the rated EMF times the extension in percent; a cap of 12 at 150 %
    // gives a rated level of 12 / 1.5 = 8.
    const Case cases[] = {
        {10, 150, 200, 5, 15, 10},   // 150 V or more: no cap
        {10, 150, 100, 12, 12, 8},   // capped at the half-ampere point
        {10, 150, 100, 0, 15, 10},   // no such point: a fifth of 100 V is above 15
        {10, 200, 50, 0, 10, 5},     // a fifth of 50 V
        {10, 120, 149, 12, 12, 10},  // exactly at the cap: unchanged
    };
    for (const Case& c : cases) {
        const auto levels =
            zlink::ratio_start_levels(c.rated_emf, c.extension, c.highest, c.at_half_amp);
        EXPECT_FLOAT_EQ(levels.extended, c.extended) << c.highest << " " << c.at_half_amp;
        EXPECT_FLOAT_EQ(levels.rated, c.rated) << c.highest << " " << c.at_half_amp;
    }
}

TEST(RatioSteps, ThePolarityAmplitudeKeepsThePrimarySideLow) {
    struct Case {
        float level, turns_ratio, expected;
    };
    // 60 at a ratio of 10 drops to 45, which is 4.5 on the primary side; the last two rows hit the
    // bounds 12 and 120.
    const Case cases[] = {{60, 10, 45}, {30, 100, 30}, {5, 1000, 12}, {200, 1000, 120}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(zlink::polarity_amplitude(c.level, c.turns_ratio), c.expected)
            << c.level << " / " << c.turns_ratio;
    }
}

}  // namespace
