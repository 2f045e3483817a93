#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "eval/kssc.h"
#include "eval/transient_factor.h"

namespace {

using eval::EmfRange;

// Inductance falling from 5 H at the lowest point to 0.5 H at the highest; peak currents
// rising from 0.01 to 1 A. Highest point first.
struct LCurve {
    std::array<float, 35> ipeak{1.0F, 0.5F, 0.2F, 0.1F, 0.05F, 0.01F};
    std::array<float, 35> l{0.5F, 1.0F, 2.0F, 3.0F, 4.0F, 5.0F};
    float uin_single = 5;
};

// L* = (S / In^2 cos phi + Rct) * Ktd * 100 / (20 pi f): with S = 0, cos phi 1, f = 50 and
// Rct = pi, L* = Ktd / 10.
eval::KsscInput kssc_input(const LCurve& c, float ktd) {
    return {c.ipeak, c.l, c.uin_single, 1, static_cast<float>(M_PI), 0, 1, 50, ktd};
}

TEST(Kssc, PeakCurrentAtTheTargetInductance) {
    const LCurve c;
    struct Case {
        float ktd;
        double peak;  // A
        EmfRange range;
    };
    const Case cases[] = {
        {20, 0.2, EmfRange::on_curve},   // L* = 2: a point
        {25, 0.15, EmfRange::on_curve},  // L* = 2.5: halfway between 0.2 and 0.1 A
        {4, 1.0, EmfRange::above},       // L* = 0.4: below every inductance
        {0, 1.0, EmfRange::above},       // Ktd unset
        {60, 0.01, EmfRange::below},     // L* = 6: above every inductance
    };
    for (const Case& k : cases) {
        const auto r = eval::ksscjs(kssc_input(c, k.ktd));
        ASSERT_TRUE(r) << k.ktd;
        EXPECT_EQ(r->range, k.range) << k.ktd;
        EXPECT_NEAR(r->value, k.peak * 100 / 14.1421356, 1e-4) << k.ktd;
    }
    eval::KsscInput no_isn = kssc_input(c, 20);
    no_isn.isn = 0;
    EXPECT_FALSE(eval::ksscjs(no_isn));
    eval::KsscInput no_f = kssc_input(c, 20);
    no_f.frequency = 0;
    EXPECT_FALSE(eval::ksscjs(no_f));
    eval::KsscInput beyond = kssc_input(c, 20);
    beyond.uin_single = 40;
    EXPECT_FALSE(eval::ksscjs(beyond));
}

eval::TransientInput transient(const char* cls, const char* standard, const char* method,
                               const char* cycle, const char* tp) {
    eval::TransientInput in;
    in.ct_class = cls;
    in.standard = standard;
    in.method = method;
    in.duty_cycle = cycle;
    in.tp = tp;
    in.t_al1 = "40";
    in.t1 = "100";
    in.t_al2 = "40";
    in.tfr = "300";
    in.rated_ktd = "10";
    in.ts = 1.0;
    in.frequency = 50;
    return in;
}

TEST(TransientFactor, WhichStepsRunByClassAndMethod) {
    struct Case {
        const char* name;
        eval::TransientInput in;
        bool kssc, eal, box;
        double ktd;  // -1: unset
    };
    const double w = 6.28318 * 50, tp = 0.04, ts = 1.0;
    const double peak = 1 + w * tp * std::pow(tp / ts, tp / (ts - tp));
    const Case cases[] = {
        {"按Ktd with 10", transient("TPY", "61869-2", "按Ktd", "C-O", "40"), true, true, false, 10},
        {"TPZ 按Ktd with 10", transient("TPZ", "61869-2", "按Ktd", "C-O", "40"), true, false, false,
         10},
        {"TPZ under 60044-6", transient("TPZ", "60044-6", "", "", "40"), true, false, true, peak},
        {"TPZ under 61869-2, C-O", transient("TPZ", "61869-2", "按循环", "C-O", "40"), true, false,
         true, peak},
        {"TPY C-O", transient("TPY", "60044-6", "", "C-O", "40"), true, true, true, peak},
        {"TPS", transient("TPS", "60044-6", "", "", "40"), true, false, false, -1},
        {"P", transient("P", "60044-1", "", "", "40"), false, false, false, -1},
        {"Tp empty", transient("TPY", "60044-6", "", "C-O", ""), true, false, false, -1},
        {"Tp not a number", transient("TPY", "60044-6", "", "C-O", "4x"), true, false, false, -1},
        {"Tp equal to Ts", transient("TPY", "60044-6", "", "C-O", "1000"), true, false, false, -1},
        {"no duty cycle", transient("TPX", "60044-6", "", "", "40"), true, true, true, -1},
    };
    for (const Case& k : cases) {
        const eval::TransientFactor t = eval::transient_factor(k.in);
        EXPECT_EQ(t.run_kssc, k.kssc) << k.name;
        EXPECT_EQ(t.eal_follows, k.eal) << k.name;
        EXPECT_EQ(t.write_ktd_box, k.box) << k.name;
        EXPECT_EQ(t.ktd.value_or(-1), k.ktd) << k.name;
    }
    eval::TransientInput zero = transient("TPY", "61869-2", "按Ktd", "C-O", "40");
    zero.rated_ktd = "0";
    EXPECT_FALSE(eval::transient_factor(zero).run_kssc);
}

// An empty t' or tfr in a C-O-C-O cycle has no value: Ktd stays unset instead of ending the
// evaluation.
TEST(TransientFactor, CycleTimesThatAreNoNumbersLeaveKtdUnset) {
    for (const char* t1 : {"", "?"}) {
        eval::TransientInput in = transient("TPX", "60044-6", "", "C-O-C-O", "40");
        in.t1 = t1;
        const eval::TransientFactor t = eval::transient_factor(in);
        EXPECT_FALSE(t.ktd) << t1;
        EXPECT_TRUE(t.run_kssc);
    }
    eval::TransientInput in = transient("TPX", "60044-6", "", "C-O-C-O", "40");
    in.t_al2 = "";  // read by its leading number: 0
    EXPECT_TRUE(eval::transient_factor(in).ktd);
}

TEST(PeakError, AtTheEalOrBeyondTheCurve) {
    const std::array<double, 4> ipeak{0.01, 0.02, 0.05, 1.0};
    const std::array<double, 4> urms{100, 200, 300, 400};
    // Eal = 1 * (0 + 10) * 2 * 10 = 200 V: Ipeak 0.02 A, 100 * 0.02 / (1.4142 * 10).
    auto e = eval::peak_error({2, 10, 1, 0, 10, ipeak, urms});
    ASSERT_TRUE(e && e->peak_text);
    EXPECT_EQ(e->eal_text, "200.000");
    EXPECT_NEAR(std::stod(*e->peak_text), 0.141, 0.001);
    // Eal = 500 V: the highest peak current, ">".
    e = eval::peak_error({5, 10, 1, 0, 10, ipeak, urms});
    ASSERT_TRUE(e && e->peak_text);
    EXPECT_EQ(*e->peak_text, ">" + std::string("7.071"));
    EXPECT_FALSE(eval::peak_error({2, 10, 1, 0, 0, ipeak, urms}));   // no rated Kssc
    EXPECT_FALSE(eval::peak_error({2, 10, 0, 0, 10, ipeak, urms}));  // In 0
}

}  // namespace
