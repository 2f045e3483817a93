// The evaluation's results against the formulas of the CT standards, written here on their own:
// the winding resistance referred to 75 degC, the secondary time constant, the composite error
// at the accuracy limit, the transient dimensioning factor of both duty cycles, the equivalent
// limiting EMF and the peak instantaneous error. Curves come from the simulator's core model.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "eval/accuracy_limit.h"
#include "eval/ascending_curve.h"
#include "eval/ct_parameters.h"
#include "eval/transient_factor.h"
#include "model_ct.h"
#include "vb/vb.h"

namespace {

using eval_test::ModelCt;
using eval_test::ModelCurve;

constexpr double kPi = std::numbers::pi;

// Copper: R(T2) = R(T1) (234.5 + T2) / (234.5 + T1).
double copper_resistance_at_75(double r, double t) {
    return r * (234.5 + 75) / (234.5 + t);
}

// C-O: the flux offset of a fully offset fault current at time t.
double ktd_co(double w, double tp, double ts, double t) {
    return w * tp * ts / (tp - ts) * (std::exp(-t / tp) - std::exp(-t / ts)) + 1;
}

// The C-O transient factor at its peak over time, found numerically.
double ktd_co_peak(double w, double tp, double ts) {
    double best = 0;
    for (double t = 0; t < 10 * std::max(tp, ts); t += 1e-5)
        best = std::max(best, ktd_co(w, tp, ts, t));
    return best;
}

// C-O-C-O, from the first fault's factor at t', the dead time tfr and the second fault at t''al.
double ktd_coco(double w, double tp, double ts, double t1, double tfr, double t_al2) {
    const double first =
        (w * tp * ts / (tp - ts) * (std::exp(-t1 / tp) - std::exp(-t1 / ts)) - std::sin(w * t1)) *
        std::exp(-(tfr + t_al2) / ts);
    return first + ktd_co(w, tp, ts, t_al2);
}

struct Ct {
    const char* name;
    ModelCt core;
    double rct, temperature, va, isn, pf;
};

const Ct kCts[] = {
    {"5P20 1 A, 30 degC", {400, 40, 30, 0.05, 50}, 3.2, 30, 10, 1, 0.8},
    {"10P10 5 A, 18 degC", {60, 1.2, 30, 0.05, 50}, 0.25, 18, 15, 5, 0.8},
    {"TPY 1 A, 60 Hz", {900, 80, 30, 0.05, 60}, 5.0, 22, 10, 1, 1.0},
    {"TPX 1 A, 25 degC", {1500, 300, 30, 0.05, 50}, 8.0, 25, 20, 1, 1.0},
};

std::string number(double v) {
    return vb::Format(v, "0.######");
}

TEST(StandardFormulas, WindingResistanceAt75AndSecondaryTimeConstant) {
    for (const Ct& ct : kCts) {
        const std::optional<double> r75 = eval::rct_at_75(ct.rct, number(ct.temperature));
        ASSERT_TRUE(r75) << ct.name;
        EXPECT_NEAR(*r75, copper_resistance_at_75(ct.rct, ct.temperature), 1e-12) << ct.name;

        const ModelCurve c = ct.core.curve();
        eval::CtParameterInput in;
        in.curve = c.view();
        in.exc_remanence = c.remanence;
        in.uin_single = static_cast<float>(c.uin);
        in.frequency = static_cast<int>(ct.core.frequency);
        in.rct75 = r75;
        const std::string va = number(ct.va), isn = number(ct.isn), pf = number(ct.pf);
        in.rated_va = va;
        in.rated_isn = isn;
        in.rated_pf = pf;
        const eval::CtParameters p = eval::ct_parameters(in);
        ASSERT_TRUE(p.lu && p.ts) << ct.name;
        // Ts = Lm / (Rct + Rb): the magnetising inductance of the linear range over the loop.
        const double ts = ct.core.inductance / (*r75 + ct.pf * ct.va / (ct.isn * ct.isn));
        EXPECT_NEAR(*p.ts / ts, 1, 0.02) << ct.name;
        EXPECT_NEAR(*p.lu / ct.core.inductance, 1, 0.02) << ct.name;
        // Kr = remanent flux over saturation flux at the knee.
        ASSERT_TRUE(p.kr) << ct.name;
        EXPECT_NEAR(*p.kr, ct.core.remanence, 1e-3) << ct.name;
    }
}

// Composite error at the accuracy limit: the rms exciting current at ALF Isn (Rct + Zb), as a
// share of ALF Isn.
TEST(StandardFormulas, CompositeErrorAtTheAccuracyLimit) {
    struct Case {
        int ct;
        double alf;
    };
    for (const Case k : {Case{0, 20}, Case{0, 10}, Case{1, 10}, Case{1, 5}}) {
        const Ct& ct = kCts[k.ct];
        const ModelCurve c = ct.core.curve();
        const double r75 = copper_resistance_at_75(ct.rct, ct.temperature);
        const std::string va = number(ct.va), isn = number(ct.isn), pf = number(ct.pf),
                          alf = number(k.alf);
        eval::CompositeErrorInput in{c.urms, c.irms, c.uin, static_cast<float>(c.uin), r75, va, isn,
                                     pf,     isn,    alf};
        const std::optional<double> ec = eval::composite_error(in);
        ASSERT_TRUE(ec) << ct.name << " ALF " << k.alf;

        const double rb = ct.va / (ct.isn * ct.isn);
        const double sin_phi = std::sqrt(1 - ct.pf * ct.pf);
        const double z = std::hypot(r75 + rb * ct.pf, rb * sin_phi);
        const double eal = k.alf * ct.isn * z;
        const double expected = 100 * ct.core.rms_current(eal) / (k.alf * ct.isn);
        EXPECT_NEAR(*ec / expected, 1, 0.01) << ct.name << " ALF " << k.alf;
    }
}

// Ktd by the duty cycle, Eal = Kssc Ktd (Rct + Rb) Isr and the peak instantaneous error
// 100 Ipeak(Eal) / (sqrt 2 Kssc Isr).
TEST(StandardFormulas, TransientFactorEalAndPeakError) {
    struct Case {
        int ct;
        const char* cls;
        const char* cycle;
        double tp_ms, ts, t_al1_ms, t1_ms, t_al2_ms, tfr_ms, kssc;
    };
    const Case cases[] = {
        {2, "TPY", "C-O", 60, 0.9, 40, 0, 0, 0, 10},
        {2, "TPY", "C-O-C-O", 60, 0.9, 40, 100, 40, 300, 10},
        {3, "TPX", "C-O", 100, 5.0, 50, 0, 0, 0, 5},
        {3, "TPX", "C-O-C-O", 100, 5.0, 50, 100, 50, 500, 5},
    };
    for (const Case& k : cases) {
        const Ct& ct = kCts[k.ct];
        const double f = ct.core.frequency;
        const std::string tp = number(k.tp_ms), t_al1 = number(k.t_al1_ms), t1 = number(k.t1_ms),
                          t_al2 = number(k.t_al2_ms), tfr = number(k.tfr_ms);
        eval::TransientInput in;
        in.ct_class = k.cls;
        in.standard = "60044-6";
        in.method = "";
        in.duty_cycle = k.cycle;
        in.tp = tp;
        in.t_al1 = t_al1;
        in.t1 = t1;
        in.t_al2 = t_al2;
        in.tfr = tfr;
        in.ts = k.ts;
        in.frequency = f;
        const eval::TransientFactor t = eval::transient_factor(in);
        ASSERT_TRUE(t.ktd) << ct.name << " " << k.cycle;
        EXPECT_TRUE(t.write_ktd_box && t.run_kssc && t.eal_follows);

        const double w = 2 * kPi * f, tps = k.tp_ms / 1000;
        const double peak = ktd_co_peak(w, tps, k.ts);
        const double expected = std::string_view(k.cycle) == "C-O"
                                    ? peak
                                    : std::max(peak, ktd_coco(w, tps, k.ts, k.t1_ms / 1000,
                                                              k.tfr_ms / 1000, k.t_al2_ms / 1000));
        EXPECT_NEAR(*t.ktd / expected, 1, 2e-4) << ct.name << " " << k.cycle;

        const ModelCurve c = ct.core.curve();
        const auto table = eval::ascending_curve(c.ipeak, c.urms, c.uin);
        const double r75 = copper_resistance_at_75(ct.rct, ct.temperature);
        eval::PeakErrorInput pe{*t.ktd, r75, ct.isn, ct.va, k.kssc, table->x, table->y};
        const std::optional<eval::PeakError> e = eval::peak_error(pe);
        ASSERT_TRUE(e && e->peak_text) << ct.name << " " << k.cycle;
        const double eal = k.kssc * *t.ktd * (r75 + ct.va / (ct.isn * ct.isn)) * ct.isn;
        EXPECT_NEAR(vb::Val(e->eal_text), eal, 0.0005) << ct.name << " " << k.cycle;
        if (eal <= c.urms[0]) {
            const double error =
                100 * ct.core.peak_current(eal) / (std::numbers::sqrt2 * k.kssc * ct.isn);
            EXPECT_NEAR(vb::Val(*e->peak_text) / error, 1, 0.01) << ct.name << " " << k.cycle;
        } else {
            EXPECT_EQ(e->peak_text->front(), '>');
        }
    }
}

}  // namespace
