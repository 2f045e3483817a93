// A kept ratio measurement judged under another nameplate: which changes leave it judgeable,
// and its errors computed again for a new rated primary current or winding temperature.

#include "eval/kept_ratio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

eval::RatioMeasuringBasis five_step_basis() {
    eval::RatioMeasuringBasis b;
    b.isn = "5";
    b.va = "10";
    b.pf = "0.8";
    b.extension = "120";
    b.frequency = "50Hz";
    b.metering = true;
    return b;
}

TEST(KeptRatio, OnlyTheLevelsOfTheStageDecideWhetherAMeasurementCanBeJudged) {
    using Change = std::function<void(eval::RatioMeasuringBasis&)>;
    const struct {
        const char* what;
        Change measured, in_force;
        bool judgeable;
    } cases[] = {
        {"same nameplate", {}, {}, true},
        {"rated secondary current", {}, [](auto& b) { b.isn = "1"; }, false},
        {"burden", {}, [](auto& b) { b.va = "15"; }, false},
        {"power factor", {}, [](auto& b) { b.pf = "1"; }, false},
        {"extended rating", {}, [](auto& b) { b.extension = "150"; }, false},
        {"frequency", {}, [](auto& b) { b.frequency = "60Hz"; }, false},
        {"metering steps judged as a protective CT", {}, [](auto& b) { b.metering = false; }, true},
        {"two steps judged as a metering CT", [](auto& b) { b.metering = false; }, {}, false},
        {"two steps judged as a protective CT", [](auto& b) { b.metering = false; },
         [](auto& b) { b.metering = false; }, true},
        {"a lower-limit burden now, none measured",
         {},
         [](auto& b) {
             b.lower_burden = true;
             b.lower_va = 2.5F;
             b.lower_pf = 1;
         },
         false},
        {"another lower-limit burden",
         [](auto& b) {
             b.lower_burden = true;
             b.lower_va = 2.5F;
             b.lower_pf = 1;
         },
         [](auto& b) {
             b.lower_burden = true;
             b.lower_va = 3.75F;
             b.lower_pf = 1;
         },
         false},
        {"the lower-limit burden measured, as a protective CT",
         [](auto& b) {
             b.lower_burden = true;
             b.lower_va = 2.5F;
             b.lower_pf = 1;
         },
         [](auto& b) { b.metering = false; }, true},
    };
    for (const auto& c : cases) {
        eval::RatioMeasuringBasis measured = five_step_basis(), in_force = five_step_basis();
        if (c.measured) c.measured(measured);
        if (c.in_force) c.in_force(in_force);
        EXPECT_EQ(eval::judgeable_under(measured, in_force), c.judgeable) << c.what;
    }
}

// A two-step measurement of a 1000/5 CT whose phase times and currents give small errors.
eval::KeptRatioMeasurement two_step_measurement() {
    eval::KeptRatioMeasurement m;
    m.rct_measured = 0.5;  // 0.5 ohm at 75 degC
    m.turns_ratio = 200;
    m.test_freq = 51.28F;
    m.rating = {10, 5, 0.8F, 120, 0};
    m.two_point = true;
    for (int s = 0; s <= 2; ++s) {
        const auto i = static_cast<std::size_t>(s);
        m.data.bbisndl[i] = 0.01F;
        m.data.bbdyjsz[i] = s == 1 ? 12 : 10;
        m.data.bbisnuixwtime[i] = 0.004F;
        m.data.bbisndlgltime[i] = 0.0045F;
    }
    return m;
}

TEST(KeptRatio, TheRatioErrorsFollowTheRatedPrimaryThePhaseDisplacementsDoNot) {
    const eval::KeptRatioMeasurement m = two_step_measurement();
    eval::RatioResults at_1000, at_300;
    ASSERT_TRUE(eval::recompute_kept_errors(m, 1000, 75, at_1000));
    ASSERT_TRUE(eval::recompute_kept_errors(m, 300, 75, at_300));
    EXPECT_EQ(at_1000.rated_ratio, 200);
    EXPECT_EQ(at_300.rated_ratio, 60);
    EXPECT_LT(std::abs(at_1000.ratio_errors[1]), 1);
    EXPECT_NEAR(at_300.ratio_errors[1], -70, 0.5);
    EXPECT_EQ(at_1000.phase_errors[1], at_300.phase_errors[1]);
    EXPECT_EQ(at_1000.phase_errors[0], at_300.phase_errors[0]);
    // The rows a two-step test does not measure keep what they held.
    EXPECT_EQ(at_300.ratio_errors[2], 0);
}

TEST(KeptRatio, NoRatedRatioNoJudgementAndTheResultsUntouched) {
    const eval::KeptRatioMeasurement m = two_step_measurement();
    for (const double ipn : {0.0, -300.0, std::nan(""), HUGE_VAL}) {
        eval::RatioResults results;
        results.ratio_errors[1] = 1.5F;
        EXPECT_FALSE(eval::recompute_kept_errors(m, ipn, 75, results)) << ipn;
        EXPECT_EQ(results.ratio_errors[1], 1.5F) << ipn;
    }
    for (const double temperature : {-234.5, std::nan(""), HUGE_VAL}) {
        eval::RatioResults results;
        results.ratio_errors[1] = 1.5F;
        EXPECT_FALSE(eval::recompute_kept_errors(m, 1000, temperature, results)) << temperature;
        EXPECT_EQ(results.ratio_errors[1], 1.5F) << temperature;
    }
}

TEST(KeptRatio, ANewWindingTemperatureMovesTheResistanceAt75AndTheErrorsWithIt) {
    const eval::KeptRatioMeasurement m = two_step_measurement();
    eval::RatioResults at_75, at_20, at_20_again;
    ASSERT_TRUE(eval::recompute_kept_errors(m, 1000, 75, at_75));
    ASSERT_TRUE(eval::recompute_kept_errors(m, 1000, 20, at_20));
    EXPECT_EQ(at_75.rct_75, 0.5);
    EXPECT_EQ(at_20.rct_75, eval::rct_at_75(0.5, 20));
    EXPECT_NE(at_20.ratio_errors[1], at_75.ratio_errors[1]);
    EXPECT_EQ(at_20.turns_ratio, at_75.turns_ratio);
    // The same temperature gives the same numbers, bit for bit, as often as it is judged.
    ASSERT_TRUE(eval::recompute_kept_errors(m, 1000, 20, at_20_again));
    EXPECT_EQ(at_20_again.ratio_errors, at_20.ratio_errors);
    EXPECT_EQ(at_20_again.phase_errors, at_20.phase_errors);
}

}  // namespace
