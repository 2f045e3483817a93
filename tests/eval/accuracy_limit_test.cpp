#include "eval/accuracy_limit.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "curve_fixture.h"

namespace {

using eval::EmfRange;
using eval_test::TestCurve;

// A CT whose voltage is 100 V per ampere up to 1 A and 10 V per further ampere beyond.
TestCurve bent_curve() {
    std::vector<double> volts, amps;
    for (double a : {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0}) {
        amps.push_back(a);
        volts.push_back(a <= 1 ? 100 * a : 100 + 10 * (a - 1));
    }
    return TestCurve::ascending(volts, amps);
}

TEST(AccuracyLimit, LimitingEmfAgainstTheLoopLine) {
    const TestCurve c = bent_curve();
    const float last = static_cast<float>(c.uin);
    struct Case {
        const char* name;
        float z, wucha;
        EmfRange range;
        float emf;  // < 0: between the points, checked against the crossing below
    };
    const Case cases[] = {
        // 20 z I above the curve at the highest point already: the highest voltage, ">".
        {"line below the whole curve", 0.1F, 5, EmfRange::above, 290},
        {"line above the whole curve", 100, 5, EmfRange::below, 1},
        // k z = 20 * 0.5 = 10: the line meets the point (10 A, 190 V)? 10 * 10 = 100 != 190;
        // k z = 10 * 1: meets (20 A, 290 V)? no. (1 A, 100 V) with k z = 100: on the point.
        {"a point on the line", 10, 10, EmfRange::on_curve, 100},
        {"an error limit of neither 5 nor 10", 5, 7, EmfRange::above, 290},
        {"crossing between two points", 2.5F, 5, EmfRange::on_curve, -1},
    };
    for (const Case& k : cases) {
        const auto e = eval::alfujs2(k.z, c.urms, c.irms, last, k.wucha);
        ASSERT_TRUE(e) << k.name;
        EXPECT_EQ(e->range, k.range) << k.name;
        if (k.emf >= 0) {
            EXPECT_EQ(e->emf, k.emf) << k.name;
        } else {
            // k z = 50: the line crosses between (2 A, 110 V) and (5 A, 140 V); the result is
            // the curve at 1.0005 times the current of the point below the line.
            EXPECT_NEAR(e->emf, 110 + 10 * (2 * 1.0005 - 2), 0.05) << k.name;
        }
    }
    EXPECT_EQ(eval::bound_prefix(EmfRange::above), ">");
    EXPECT_EQ(eval::bound_prefix(EmfRange::below), "<");
    EXPECT_EQ(eval::bound_prefix(EmfRange::on_curve), "");
}

TEST(AccuracyLimit, UnreadableCurvesGiveNoEmf) {
    TestCurve c = bent_curve();
    EXPECT_FALSE(eval::alfujs2(1, c.urms, c.irms, 35, 5));
    EXPECT_FALSE(eval::alfujs2(1, c.urms, c.irms, -1, 5));
    EXPECT_FALSE(eval::alfujs2(1, c.urms, c.irms, 1e9F, 5));
    // A curve that flattens above the point where the line crosses it: the refinement would
    // chase the line up the extrapolated curve; it gives up after a bounded number of steps.
    const TestCurve flattening = TestCurve::ascending({100, 110, 120, 130}, {1, 2, 4, 8});
    EXPECT_FALSE(eval::alfujs2(9.999F, flattening.urms, flattening.irms, 3, 10));
}

TEST(AccuracyLimit, FactorAndStandardValues) {
    EXPECT_FALSE(eval::limit_factor({100, EmfRange::on_curve}, 0, 1));
    EXPECT_FALSE(eval::limit_factor({100, EmfRange::on_curve}, 2, 0));
    EXPECT_EQ(*eval::limit_factor({100, EmfRange::on_curve}, 2, 5), 10);

    struct Case {
        double value, expected;
    };
    for (const Case k :
         {Case{2.5, 2}, Case{3.5, 5}, Case{40, 30}, Case{0.4, 1}, Case{1.5, 2}, Case{12, 15}}) {
        EXPECT_EQ(eval::completed_fs(k.value), k.expected) << "FS " << k.value;
    }
    for (const Case k :
         {Case{17.6, 15}, Case{4, 5}, Case{35, 30}, Case{20, 20}, Case{9.5, 10}, Case{10.5, 10}}) {
        EXPECT_EQ(eval::completed_alf(k.value), k.expected) << "ALF " << k.value;
    }
    EXPECT_FALSE(eval::completed_fs(1e9));
    EXPECT_FALSE(eval::completed_alf(-1e9));
}

TEST(AccuracyLimit, CompositeErrorOnlyWithinTheCurve) {
    const TestCurve c = bent_curve();
    const auto error = [&](const char* va, const char* pf, const char* alf, double rct75) {
        return eval::composite_error(
            {c.urms, c.irms, c.uin, static_cast<float>(c.uin), rct75, va, "1", pf, "1", alf});
    };
    // Eal = 20 * |0.5 + 5| = 110 V: Ie = 2 A, 100 * 2 / 20 = 10 %.
    ASSERT_TRUE(error("5", "1", "20", 0.5));
    EXPECT_NEAR(*error("5", "1", "20", 0.5), 10, 1e-9);
    EXPECT_FALSE(error("5", "1", "60", 0.5));   // 330 V: above the curve
    EXPECT_FALSE(error("0", "1", "1", 0.001));  // 0.001 V: below the lowest point
    EXPECT_FALSE(error("5", "?", "20", 0.5));   // power factor still "?"
    EXPECT_FALSE(error("5", "1", "?", 0.5));
    EXPECT_FALSE(error("5", "1.5", "20", 0.5));  // no sine of such a factor
}

}  // namespace
