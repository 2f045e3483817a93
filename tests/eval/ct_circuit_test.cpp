#include "eval/ct_circuit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <random>

#include "tests/vb/error_of.h"
#include "vb/vb.h"

namespace {

using namespace eval;
using vb_test::error_of;

// A CT at 50 Hz measured through the instrument's 11 ohm source: the exciting current is the
// reference, t2 is half a period, so the source voltage leads it by theta = t1 / T * 360.
struct Point {
    float rct = 2.0F;
    float va = 10.0F;
    float in = 5.0F;
    float is = 5.0F;
    float pf = 0.8F;
    float ie = 0.02F;
    float u = 6.0F;
    float t1 = 0.004F;
    float a = 59.7F;
    float b = 60.0F;
    float t2 = 0.01F;
    float f = 50.0F;

    float ratio() const { return ct_ratio_error(rct, va, in, is, pf, ie, u, t1, a, b, t2, f); }
    float phase() const { return ct_phase_error(rct, va, in, is, pf, ie, u, t1, t2, f); }
    float emf() const { return loop_emf(rct, va, in, in, pf); }
    float impedance() const { return loop_impedance(rct, va, in, pf); }
};

// A call of `result` on the default point after `change`.
std::function<void()> on_point(void (*change)(Point&), float (Point::*result)() const) {
    return [=] {
        Point p;
        change(p);
        (p.*result)();
    };
}

TEST(CtCircuit, BurdensBelow5VaArePurelyResistive) {
    Point low;
    low.va = 4.9F;
    Point low_resistive = low;
    low_resistive.pf = 1.0F;
    EXPECT_EQ(low.ratio(), low_resistive.ratio());
    EXPECT_EQ(low.phase(), low_resistive.phase());
    EXPECT_EQ(low.emf(), low_resistive.emf());
    EXPECT_NE(low.impedance(), low_resistive.impedance());  // the impedance keeps 0.8

    Point at5;
    at5.va = 5.0F;
    Point at5_resistive = at5;
    at5_resistive.pf = 1.0F;
    EXPECT_NE(at5.ratio(), at5_resistive.ratio());
    EXPECT_NE(at5.phase(), at5_resistive.phase());
    EXPECT_NE(at5.emf(), at5_resistive.emf());
}

TEST(CtCircuit, WithoutExcitingCurrentOnlyTheTurnsRatioCounts) {
    Point p;
    p.ie = 0.0F;
    EXPECT_EQ(p.phase(), 0.0F);
    EXPECT_NEAR(p.ratio(), (60.0 / 59.7 - 1) * 100, 1e-4);
    p.a = 60.0;
    EXPECT_EQ(p.ratio(), 0.0F);
}

TEST(CtCircuit, LoopEmfAndImpedance) {
    EXPECT_EQ(loop_emf(2.0F, 10.0F, 5.0F, 0.0F, 0.8F), 0.0F);
    EXPECT_EQ(loop_emf(2.5F, 0.0F, 5.0F, 5.0F, 0.8F), 12.5F);  // In * Rct
    // 10 VA at 1 A, cos 0.6: 6 + 8j ohm of burden plus 3 ohm of winding gives 9 + 8j.
    EXPECT_FLOAT_EQ(loop_impedance(3.0F, 10.0F, 1.0F, 0.6F), static_cast<float>(std::hypot(9, 8)));
    EXPECT_FLOAT_EQ(loop_emf(3.0F, 10.0F, 1.0F, 2.0F, 0.6F),
                    static_cast<float>(2 * std::hypot(9, 8)));
}

TEST(CtCircuit, EmfAfterDropLimitsTheAngleToAQuarterPeriod) {
    const float r = 11.0F;
    const float i = 0.5F;
    const float u = 20.0F;
    const float f = 50.0F;
    const float half = 0.01F;
    // t2 = T/2: theta = t1 / T * 360, 45 degrees here.
    const double c45 = std::cos(std::acos(-1.0) / 4);
    EXPECT_NEAR(emf_after_drop(r, i, u, 0.0025F, half, f),
                std::sqrt(u * u - 2 * u * r * i * c45 + r * i * r * i), 1e-4);
    // Above 90 degrees (t1 = 0.9 T): 90 is used, the drop stands at right angles.
    EXPECT_NEAR(emf_after_drop(r, i, u, 0.018F, half, f), std::hypot(20.0, 5.5), 1e-4);
    // Below 0: 0 is used, the drop is in phase.
    EXPECT_NEAR(emf_after_drop(r, i, u, -0.002F, half, f), 14.5, 1e-5);
    EXPECT_NEAR(emf_after_drop(r, 4.0F, u, -0.002F, half, f), 24.0, 1e-5);  // |U - rI|
    // A phase time that is not a number counts as angle 0.
    EXPECT_NEAR(emf_after_drop(r, i, u, std::nanf(""), half, f), 14.5, 1e-5);
}

TEST(CtCircuit, ZeroDivisorsAndImpossibleRootsAreRunTimeErrors) {
    struct Case {
        const char* name;
        std::function<void()> call;
        int error;
    };
    const Case cases[] = {
        {"rated secondary 0", on_point([](Point& p) { p.in = 0; }, &Point::ratio),
         vb::kDivisionByZero},
        {"rated secondary 0, no burden", on_point([](Point& p) { p.in = p.va = 0; }, &Point::phase),
         vb::kOverflow},
        {"frequency 0", on_point([](Point& p) { p.f = 0; }, &Point::phase), vb::kDivisionByZero},
        {"rated ratio 0", on_point([](Point& p) { p.b = 0; }, &Point::ratio), vb::kDivisionByZero},
        {"turns ratio 0", on_point([](Point& p) { p.a = 0; }, &Point::ratio), vb::kDivisionByZero},
        {"loop resistance 0", on_point([](Point& p) { p.rct = p.va = 0; }, &Point::ratio),
         vb::kOverflow},
        {"power factor above 1", on_point([](Point& p) { p.pf = 1.2F; }, &Point::ratio), 5},
        {"power factor above 1, impedance", [] { loop_impedance(1.0F, 2.0F, 1.0F, 1.5F); }, 5},
        {"frequency 0 in the drop", [] { emf_after_drop(11, 1, 5, 0, 0, 0); }, vb::kDivisionByZero},
        {"loop emf without rated current", [] { loop_emf(1, 10, 0, 1, 0.8F); },
         vb::kDivisionByZero},
    };
    for (const Case& c : cases) EXPECT_EQ(error_of(c.call), c.error) << c.name;
}

// The ratio error and phase displacement of the CT computed directly with phasors, from the
// definitions: the winding EMF is the source voltage less the drop of the exciting current in
// the source resistance; in service the secondary current lags that EMF by the angle of the
// loop impedance; the primary current referred to the secondary is the secondary current plus
// the exciting current; the ratio error is (Kn * Is - Ip) / Ip and the phase displacement the
// angle between primary and secondary current.
struct Phasors {
    double ratio_error_percent;
    double phase_minutes;
};

Phasors textbook(const Point& p) {
    using C = std::complex<double>;
    const double pi = std::acos(-1.0);
    const double period = 1.0 / p.f;
    const double theta = 2 * pi * (p.t1 + (period / 2 - p.t2) / 2) / period;
    const double pf = p.va < 5 ? 1.0 : p.pf;
    const C burden = p.va / (double(p.in) * p.in) * C(pf, std::sqrt(1 - pf * pf));
    const C loop = double(p.rct) + burden;
    const C exciting = p.ie;
    const C emf = std::polar(double(p.u), theta) - 11.0 * exciting;
    const C secondary = double(p.is) * (emf / std::abs(emf)) / (loop / std::abs(loop));
    const C primary_referred = secondary + exciting;
    const double primary = p.a * std::abs(primary_referred);
    const double displacement = std::arg(primary_referred / secondary);
    return {(p.b * p.is - primary) / primary * 100, std::fabs(displacement) * 180 / pi * 60};
}

TEST(CtCircuit, AgreesWithAPhasorComputationOfTheCt) {
    std::mt19937 rng(5102);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto between = [&](double lo, double hi) { return lo + (hi - lo) * unit(rng); };
    const float shares[] = {1.2F, 1.0F, 0.2F, 0.05F, 0.01F};
    int compared = 0;
    while (compared < 500) {
        Point p;
        p.in = unit(rng) < 0.5 ? 1.0F : 5.0F;
        p.is = p.in * shares[compared % 5];
        p.rct = static_cast<float>(between(0.05, 15));
        p.va = static_cast<float>(between(5, 60));
        p.pf = static_cast<float>(between(0.5, 1.0));
        p.ie = static_cast<float>(p.is * between(0.0005, 0.2));
        p.u = static_cast<float>(between(0.2, 120));
        p.f = unit(rng) < 0.5 ? 51.28F : 62.5F;
        const double period = 1.0 / p.f;
        p.t1 = static_cast<float>(period * between(0.03, 0.23));
        p.t2 = static_cast<float>(period * between(0.46, 0.54));
        p.b = static_cast<float>(between(20, 600));
        p.a = p.b * between(0.98, 1.02);
        const double theta = 2 * std::acos(-1.0) * (p.t1 + (period / 2 - p.t2) / 2) / period;
        // The EMF leads the exciting current by less than a quarter period.
        if (p.u * std::cos(theta) - 11.0 * p.ie <= 0.05 * p.u) continue;

        const Phasors expected = textbook(p);
        EXPECT_NEAR(p.ratio(), expected.ratio_error_percent,
                    2e-4 + 1e-5 * std::fabs(expected.ratio_error_percent));
        EXPECT_NEAR(p.phase(), expected.phase_minutes, 1e-3 + 1e-5 * expected.phase_minutes);
        ++compared;
    }
}

}  // namespace

namespace {

// The loop and the drop from phasors: the loop impedance is the winding resistance plus the
// burden S / In^2 at the angle of its power factor; the EMF behind the drop is the voltage at
// the angle of the phase times (held to 0 ... 90 degrees) less the in-phase drop r * I.
TEST(CtCircuit, LoopAndDropAgreeWithPhasors) {
    using C = std::complex<double>;
    const double pi = std::acos(-1.0);
    std::mt19937 rng(5103);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto between = [&](double lo, double hi) {
        return static_cast<float>(lo + (hi - lo) * unit(rng));
    };
    for (int i = 0; i < 500; ++i) {
        const float rct = between(0.05, 15);
        const float va = between(0, 60);  // both sides of the 5 VA rule
        const float in = unit(rng) < 0.5 ? 1.0F : 5.0F;
        const float pf = between(0.3, 1.0);
        const float k = between(0, 40);
        const auto loop = [&](double power_factor) {
            const C burden = va / (double(in) * in) *
                             C(power_factor, std::sqrt(1 - power_factor * power_factor));
            return std::abs(double(rct) + burden);
        };
        EXPECT_NEAR(loop_impedance(rct, va, in, pf), loop(pf), 1e-6 * loop(pf)) << i;
        const double emf = k * loop(va < 5 ? 1.0 : double(pf));
        EXPECT_NEAR(loop_emf(rct, va, in, k, pf), emf, 1e-6 * emf + 1e-30) << i;

        const float f = unit(rng) < 0.5 ? 51.28F : 62.5F;
        const double period = 1.0 / f;
        const float u = between(0.5, 120);
        const float r = between(0.1, 20);
        const float amps = between(0, 2);
        // Angles from -20 to 80 degrees and, every fourth point, beyond 90.
        const double angle = i % 4 == 0 ? between(95, 160) : between(-20, 80);
        const float t2 = static_cast<float>(period * between(0.45, 0.55));
        const float t1 = static_cast<float>(angle / 360 * period - (period / 2 - t2) / 2);
        const double theta =
            std::clamp(2 * pi * (t1 + (period / 2 - t2) / 2) / period, 0.0, pi / 2);
        const double expected = std::abs(std::polar(double(u), theta) - double(r) * amps);
        EXPECT_NEAR(emf_after_drop(r, amps, u, t1, t2, f), expected, 2e-6 * (u + r * amps))
            << i << ", angle " << angle;
    }
}

}  // namespace
