#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "sim/boards/ct_model.h"
#include "sim/boards/pt_model.h"

namespace {

using sim::CtModel;
using sim::Wiring;

TEST(ExcitationCurve, SmallBelowTheKneeAndSteepAboveIt) {
    const CtModel ct;  // knee 100 V at 50 Hz
    const double knee = ct.core.knee_voltage;
    const double below = ct.magnetising_current(0.5 * knee, 50.0);
    const double at = ct.magnetising_current(knee, 50.0);
    const double above = ct.magnetising_current(1.2 * knee, 50.0);
    EXPECT_LT(below, 0.02);  // milliamps on a 5 A CT
    // Below the knee the core is nearly linear: 10 % more voltage, about 10 % more current.
    EXPECT_LT(ct.magnetising_current(0.55 * knee, 50.0) / below, 1.15);
    // Above it: 10 % more voltage at least doubles the current.
    EXPECT_GT(ct.magnetising_current(1.1 * knee, 50.0) / at, 2.0);
    EXPECT_GT(above / at, 5.0);
    // A knee by the usual definition: +10 % voltage gives +50 % current somewhere near it.
    EXPECT_GT(ct.magnetising_current(1.1 * knee, 50.0) / at, 1.5);
}

TEST(ExcitationCurve, RisesMonotonicallyAndInvertsExactly) {
    const CtModel ct;
    double last = 0.0;
    for (double v = 1.0; v < 300.0; v += 1.0) {
        const double i = ct.magnetising_current(v, 50.0);
        EXPECT_GT(i, last) << v;
        last = i;
        EXPECT_NEAR(ct.core.voltage_for_current(i, 50.0), v, 1e-6 * v) << v;
    }
}

TEST(ExcitationCurve, KneeScalesWithFrequencyAndBadInputDrawsNothing) {
    const CtModel ct;
    EXPECT_NEAR(ct.magnetising_current(120.0, 60.0), ct.magnetising_current(100.0, 50.0), 1e-12);
    for (double bad : {0.0, -5.0, std::nan(""), HUGE_VAL}) {
        EXPECT_EQ(ct.magnetising_current(bad, 50.0), 0.0) << bad;
        EXPECT_EQ(ct.magnetising_current(10.0, bad), 0.0) << bad;
    }
    EXPECT_EQ(ct.core.voltage_for_current(-1.0, 50.0), 0.0);
}

// The flux a core keeps grows with the flux it was driven to and levels off well below the
// knee's flux, at any frequency.
TEST(ExcitationCurve, RemanentFluxStaysWellBelowTheKneeFlux) {
    const CtModel ct;
    const double knee_flux = std::sqrt(2.0) * ct.core.knee_voltage / (2 * std::numbers::pi * 50.0);
    double last = 0.0;
    for (double relative : {0.1, 0.5, 1.0, 1.4, 3.0, 10.0}) {
        for (double hz : {50.0, 60.0}) {
            const double flux = ct.core.remanent_flux(relative * ct.core.knee_at(hz), hz);
            EXPECT_GT(flux, 0.0) << relative << " " << hz;
            EXPECT_LT(flux, 0.6 * knee_flux) << relative << " " << hz;
        }
        const double at_50 = ct.core.remanent_flux(relative * ct.core.knee_voltage, 50.0);
        EXPECT_GT(at_50, last) << relative;
        last = at_50;
    }
    EXPECT_EQ(ct.core.remanent_flux(0.0, 50.0), 0.0);
    EXPECT_EQ(ct.core.remanent_flux(10.0, 0.0), 0.0);
}

TEST(CtModel, RatioErrorIsSmallInTheLinearRangeAndLargeInSaturation) {
    CtModel ct;  // 1000/5, 0.5 ohm winding, 0.4 ohm burden: 5 A gives about 4.5 V
    const double rated = 1000.0;
    const double error_rated = ct.ratio_error_percent(rated, 50.0);
    EXPECT_LT(error_rated, 0.0);  // the magnetising current is taken off
    EXPECT_GT(error_rated, -0.5);
    // Twenty times rated current through a large burden drives the core past its knee.
    ct.burden_ohm = 2.0;
    EXPECT_LT(ct.ratio_error_percent(20.0 * rated, 50.0), -10.0);
    // The secondary current leads the primary a little below the knee (phase displacement > 0).
    EXPECT_GT(CtModel{}.phase_displacement_minutes(rated, 50.0), 0.0);
}

TEST(CtModel, WiringSetsTheSignOfTheSecondary) {
    const std::complex<double> primary{1000.0, 0.0};
    CtModel ct;
    const std::complex<double> correct = ct.secondary_current(primary, 50.0);
    EXPECT_NEAR(correct.real(), 5.0, 0.05);
    ct.wiring = Wiring::Reversed;
    const std::complex<double> reversed = ct.secondary_current(primary, 50.0);
    EXPECT_NEAR(reversed.real(), -correct.real(), 1e-12);
    EXPECT_NEAR(reversed.imag(), -correct.imag(), 1e-12);
    ct.wiring = Wiring::Open;
    EXPECT_EQ(ct.secondary_current(primary, 50.0), std::complex<double>(0.0, 0.0));
    EXPECT_EQ(ct.dc_current(10.0, 0.0), 0.0);
}

TEST(CtModel, DcCurrentThroughWindingAndSeriesResistance) {
    CtModel ct;
    ct.winding_resistance = 2.0;
    EXPECT_DOUBLE_EQ(ct.dc_current(10.0, 3.0), 2.0);
    EXPECT_DOUBLE_EQ(ct.dc_current(10.0, -3.0), 5.0);  // a negative series part counts as none
    ct.winding_resistance = 0.0;
    EXPECT_EQ(ct.dc_current(10.0, 0.0), 0.0);
}

TEST(PtModel, RatioAndWiring) {
    sim::PtModel pt;  // 10 kV / 100 V
    EXPECT_DOUBLE_EQ(pt.secondary_voltage(10000.0), 100.0);
    EXPECT_DOUBLE_EQ(pt.primary_voltage(1.2), 120.0);
    pt.wiring = Wiring::Reversed;
    EXPECT_DOUBLE_EQ(pt.secondary_voltage(10000.0), -100.0);
    pt.wiring = Wiring::Open;
    EXPECT_DOUBLE_EQ(pt.secondary_voltage(10000.0), 0.0);
    pt.ratio = 0.0;
    EXPECT_DOUBLE_EQ(pt.secondary_voltage(10000.0), 0.0);
    // The secondary winding saturates above its knee as well.
    const sim::PtModel fresh;
    const double knee = fresh.secondary_core.knee_voltage;
    EXPECT_GT(fresh.magnetising_current(1.2 * knee, 50.0) / fresh.magnetising_current(knee, 50.0),
              4.0);
}

}  // namespace
