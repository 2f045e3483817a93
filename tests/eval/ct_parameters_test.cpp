#include "eval/ct_parameters.h"

#include <gtest/gtest.h>

#include <string>

#include "model_ct.h"

namespace {

TEST(CtParameters, WindingResistanceAt75) {
    struct Case {
        const char* temperature;
        double expected;  // -1: none
    };
    const Case cases[] = {{"75", 2.0},    {"25", 2.0 * 309.5 / 259.5},  {"", -1}, {"?", -1},
                          {"-234.5", -1}, {" 20 ", 2.0 * 309.5 / 254.5}};
    for (const Case& k : cases) {
        EXPECT_EQ(eval::rct_at_75(2.0, k.temperature).value_or(-1), k.expected) << k.temperature;
    }
}

TEST(CtParameters, FrequencyOfTheInductances) {
    EXPECT_EQ(eval::rated_frequency("50Hz"), 50);
    EXPECT_EQ(eval::rated_frequency("60Hz"), 60);
    EXPECT_EQ(eval::rated_frequency("?"), 60);
    EXPECT_EQ(eval::inductance_omega(50), 314.159);
    EXPECT_EQ(eval::inductance_omega(60), 6.28318 * 60);
}

eval::CtParameters parameters(const eval_test::ModelCurve& c, int f, const char* pf = "0.8") {
    eval::CtParameterInput in;
    in.curve = c.view();
    in.exc_remanence = c.remanence;
    in.uin_single = static_cast<float>(c.uin);
    in.frequency = f;
    in.rct75 = 2.0;
    in.rated_va = "10";
    in.rated_isn = "1";
    in.rated_pf = pf;
    return eval::ct_parameters(in);
}

// A 60 Hz CT: Lu, Kr and Ls all use its own frequency, so its saturated inductance agrees with
// the table's inductances instead of being 6/5 of them.
TEST(CtParameters, SixtyHertzCtKeepsItsInductancesInStep) {
    eval_test::ModelCt ct{300, 10, 30, 0.05, 60};
    const eval::CtParameters p = parameters(ct.curve(), 60);
    ASSERT_TRUE(p.lu && p.ls && p.kr && p.ts);
    EXPECT_NEAR(*p.lu / 10, 1, 0.02);
    EXPECT_NEAR(*p.kr, 0.05, 1e-3);
    EXPECT_LT(*p.ls, *p.lu);
    EXPECT_GT(*p.ls, 0);
    // Same core measured at 50 Hz: the 50 Hz constant.
    eval_test::ModelCt ct50{250, 10, 30, 0.05, 50};
    const eval::CtParameters p50 = parameters(ct50.curve(), 50);
    ASSERT_TRUE(p50.ls);
    EXPECT_NEAR(*p50.ls / *p.ls, 1, 0.05);
}

TEST(CtParameters, MissingValuesLeaveTheirParameterOut) {
    const eval_test::ModelCurve c = eval_test::ModelCt{}.curve();
    EXPECT_FALSE(parameters(c, 50, "?").ts);  // power factor still "?"
    EXPECT_TRUE(parameters(c, 50, "?").lu);

    // A curve that does not reach down to 0.2 Uk: no Lu and no Ts, Kr and Ls still.
    eval_test::ModelCurve high = c;
    high.uin = 8;
    const eval::CtParameters p = parameters(high, 50);
    EXPECT_FALSE(p.lu_data_ok);
    EXPECT_FALSE(p.lu || p.ts);
    EXPECT_TRUE(p.kr && p.ls);

    // No knee at all on the peak axis: nothing.
    eval_test::ModelCurve linear = c;
    for (int i = 0; i <= linear.uin; ++i) linear.ipeak[i] = linear.urms[i] * 1e-3F;
    const eval::CtParameters none = parameters(linear, 50);
    EXPECT_FALSE(none.peak_knee.exists());
    EXPECT_FALSE(none.lu || none.ts || none.kr || none.ls);
}

}  // namespace
