#include "eval/error_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "curve_fixture.h"
#include "eval/akima.h"

namespace {

using eval::error_curve;
using eval::ErrorCurve;
using eval::ErrorCurveInput;
using eval::ErrorLimit;
using eval_test::TestCurve;

// U = 50 V/A * I at currents 1/16 ... 2 A: the extension doubles the current up to 32 A and
// the interpolation reads the straight line. With Rct = 1 ohm at 75 degC, R75 = 1 ohm, so
// ZL = (50 - 1) / D - 1 at every grid current.
TestCurve line_curve() {
    std::vector<double> amps, volts;
    for (double a = 0.0625; a <= 2; a *= 2) {
        amps.push_back(a);
        volts.push_back(50 * a);
    }
    return TestCurve::ascending(volts, amps);
}

struct GridCase {
    ErrorLimit limit;
    double in;
    int points;
    std::function<double(int)> m;  // M of grid point i
    double zl;
};

TEST(ErrorCurve, GridsOfBothCurvesForOneAndFiveAmpere) {
    const GridCase cases[] = {
        // 10 %, 1 A: M = 1, 2, 4, 6, ..., 198.
        {ErrorLimit::ten_percent, 1, 100, [](int i) { return i == 0 ? 1.0 : 2.0 * i; },
         49.0 / 9 - 1},
        // 5 %, 1 A: M = 1, 4, 8, ..., 396.
        {ErrorLimit::five_percent, 1, 100, [](int i) { return i == 0 ? 1.0 : 4.0 * i; },
         49.0 / 19 - 1},
        // 10 %, 5 A: M = 0.5, 1, 2, ..., 39.
        {ErrorLimit::ten_percent, 5, 40, [](int i) { return i == 0 ? 0.5 : 1.0 * i; },
         49.0 / 9 - 1},
        // 5 %, 5 A: M = 0.5, 1, 2, ..., 79.
        {ErrorLimit::five_percent, 5, 80, [](int i) { return i == 0 ? 0.5 : 1.0 * i; },
         49.0 / 19 - 1},
    };
    const TestCurve c = line_curve();
    for (const GridCase& g : cases) {
        const ErrorCurve curve = error_curve(g.limit, c.error_input(1.0, 75.0, g.in));
        ASSERT_EQ(curve.entries.size(), static_cast<std::size_t>(g.points));
        EXPECT_EQ(curve.last, g.points - 1);
        for (int i = 0; i < g.points; ++i) {
            EXPECT_NEAR(curve.entries[i].m, g.m(i), 1e-12) << "point " << i;
            EXPECT_NEAR(curve.entries[i].zl, g.zl, 1e-9) << "point " << i;
        }
    }
}

// A CT saturating near 300 V: the burden that keeps the error allowed falls with M and turns
// negative; with a large winding resistance it is negative everywhere.
TestCurve saturating_curve() {
    std::vector<double> volts, amps;
    for (int i = 0; i < 35; ++i) {
        const double u = 5 * std::pow(120.0, i / 34.0);
        volts.push_back(u);
        amps.push_back(1e-4 * u + 0.01 * std::pow(u / 300, 12));
    }
    return TestCurve::ascending(volts, amps);
}

TEST(ErrorCurve, RejectedPointsAreOverwrittenAndTheLastOneStaysBehindTheCurve) {
    const TestCurve c = saturating_curve();
    const ErrorCurve curve = error_curve(ErrorLimit::ten_percent, c.error_input(8.0, 20.0, 1));
    ASSERT_GE(curve.last, 2);
    ASSERT_EQ(curve.entries.size(), static_cast<std::size_t>(curve.last) + 2);
    for (int i = 0; i <= curve.last; ++i) {
        EXPECT_GE(curve.entries[i].zl, 0.0);
        if (i > 0) {
            EXPECT_GT(curve.entries[i].m, curve.entries[i - 1].m);
            EXPECT_LT(curve.entries[i].zl, curve.entries[i - 1].zl);
        }
    }
    // The entry after the last kept point holds the last grid point computed.
    EXPECT_LT(curve.entries[curve.last + 1].zl, 0.0);
    EXPECT_NEAR(curve.entries[curve.last + 1].m, 198.0, 1e-12);
}

TEST(ErrorCurve, WithoutAnyKeptPointTheOneEntryIsTheLastGridPoint) {
    const TestCurve c = saturating_curve();
    const ErrorCurve ten = error_curve(ErrorLimit::ten_percent, c.error_input(500.0, 20.0, 5));
    ASSERT_EQ(ten.entries.size(), 1U);
    EXPECT_EQ(ten.last, 0);
    EXPECT_NEAR(ten.entries[0].m, 39.0, 1e-12);
    EXPECT_LT(ten.entries[0].zl, 0.0);

    // The 5 % view's variant stores rejected points with ZL <= 0 as 0, 0.
    ErrorCurveInput view_input = c.error_input(500.0, 20.0, 5);
    view_input.zero_non_positive = true;
    const ErrorCurve five = error_curve(ErrorLimit::five_percent, view_input);
    ASSERT_EQ(five.entries.size(), 1U);
    EXPECT_EQ(five.entries[0].m, 0.0);
    EXPECT_EQ(five.entries[0].zl, 0.0);

    ErrorCurveInput partly = c.error_input(8.0, 20.0, 1);
    partly.zero_non_positive = true;
    const ErrorCurve mixed = error_curve(ErrorLimit::five_percent, partly);
    ASSERT_EQ(mixed.entries.size(), static_cast<std::size_t>(mixed.last) + 2);
    EXPECT_EQ(mixed.entries[mixed.last + 1].m, 0.0);
    EXPECT_GT(mixed.entries[mixed.last].zl, 0.0);
}

// Which measured points the interpolation reads: not the last two of a curve that already
// passes 20 A (and is not extended), not the last one of a curve of three points or fewer.
TEST(ErrorCurve, TheHighestPointsAreLeftOutOfTheInterpolation) {
    const auto curve_with = [](std::vector<double> amps, std::vector<double> volts) {
        return TestCurve::ascending(volts, amps);
    };
    const auto same_curve = [](const ErrorCurve& a, const ErrorCurve& b) {
        if (a.entries.size() != b.entries.size() || a.last != b.last) return false;
        for (std::size_t i = 0; i < a.entries.size(); ++i) {
            if (a.entries[i].m != b.entries[i].m || a.entries[i].zl != b.entries[i].zl)
                return false;
        }
        return true;
    };
    const std::vector<double> amps{0.25, 0.5, 1, 2, 4, 8, 16, 32};
    const std::vector<double> volts{12.5, 25, 50, 100, 200, 400, 800, 1600};
    const TestCurve measured = curve_with(amps, volts);
    const ErrorCurve clean = error_curve(ErrorLimit::ten_percent, measured.error_input(1, 75, 5));
    std::vector<double> top_spoiled = volts;
    top_spoiled[6] = 5000;
    top_spoiled[7] = 9000;
    const TestCurve top = curve_with(amps, top_spoiled);
    EXPECT_TRUE(same_curve(clean, error_curve(ErrorLimit::ten_percent, top.error_input(1, 75, 5))));
    std::vector<double> third_spoiled = volts;
    third_spoiled[5] = 700;
    const TestCurve third = curve_with(amps, third_spoiled);
    EXPECT_FALSE(
        same_curve(clean, error_curve(ErrorLimit::ten_percent, third.error_input(1, 75, 5))));

    // Three points (uin = 2): the straight line through the lowest two.
    const TestCurve three = curve_with({0.5, 1, 2}, {25, 50, 400});
    const ErrorCurve short_curve =
        error_curve(ErrorLimit::ten_percent, three.error_input(1, 75, 1));
    ASSERT_FALSE(short_curve.empty());
    EXPECT_NEAR(short_curve.entries[0].zl, 49.0 / 9 - 1, 1e-9);
    EXPECT_NEAR(short_curve.entries[short_curve.last].zl, 49.0 / 9 - 1, 1e-9);

    // The 5 % view under "60044-6" does not extend: the last two measured points are left out.
    const TestCurve line = line_curve();
    ErrorCurveInput unextended = line.error_input(1, 75, 1);
    unextended.extend = false;
    TestCurve spoiled_line = line_curve();
    spoiled_line.urms[0] = 1000;
    spoiled_line.urms[1] = 900;
    ErrorCurveInput spoiled = spoiled_line.error_input(1, 75, 1);
    spoiled.extend = false;
    EXPECT_TRUE(same_curve(error_curve(ErrorLimit::five_percent, unextended),
                           error_curve(ErrorLimit::five_percent, spoiled)));
}

TEST(ErrorCurve, WindingResistanceIsReferredTo75Degrees) {
    // R75 = Rct * 309.5 / (T + 234.5): at 25 degC, 2.59 ohm gives 3.089...
    const double r75 = 2.59 * 309.5 / 259.5;
    const TestCurve line = line_curve();
    const ErrorCurve curve = error_curve(ErrorLimit::ten_percent, line.error_input(2.59, 25, 5));
    ASSERT_FALSE(curve.empty());
    EXPECT_NEAR(curve.entries[0].zl, (50 - r75) / 9 - r75, 1e-9);
}

TEST(ErrorCurve, CurvesThatCannotBeComputedGiveNoCurve) {
    struct Case {
        const char* name;
        std::function<void(TestCurve&, ErrorCurveInput&)> spoil;
    };
    const Case cases[] = {
        {"no curve", [](TestCurve&, ErrorCurveInput& in) { in.uin = 0; }},
        {"last index beyond the columns", [](TestCurve&, ErrorCurveInput& in) { in.uin = 35; }},
        {"rated secondary current 2 A",
         [](TestCurve&, ErrorCurveInput& in) { in.rated_secondary = 2; }},
        {"temperature -234.5", [](TestCurve&, ErrorCurveInput& in) { in.temperature = -234.5; }},
        {"currents falling at the top",
         [](TestCurve& c, ErrorCurveInput&) {
             c.irms[0] = 1.0F;  // growth factor below 1
             c.irms[1] = 1.1F;
             c.irms[2] = 1.2F;
             c.irms[3] = 1.3F;
         }},
        // Steps of 2, 0.5 and 0.5 at the top: a mean growth of exactly 1, the current never grows.
        {"growth factor exactly 1",
         [](TestCurve& c, ErrorCurveInput&) {
             c.irms[3] = 1.0F;
             c.irms[2] = 2.0F;
             c.irms[1] = 1.0F;
             c.irms[0] = 0.5F;
         }},
        // Growth by 1.5 in current and 1e5 in voltage from 10 A and 1e30 V: the second grown
        // voltage leaves the single range, though the interpolation would not read it.
        {"grown voltage beyond the single range",
         [](TestCurve& c, ErrorCurveInput&) {
             const float amps[] = {10.0F, 10.0F / 1.5F, 10.0F / 2.25F, 10.0F / 3.375F};
             const float volts[] = {1e30F, 1e25F, 1e20F, 1e15F};
             for (int i = 0; i < 4; ++i) {
                 c.irms[i] = amps[i];
                 c.urms[i] = volts[i];
             }
         }},
        {"not a number",
         [](TestCurve& c, ErrorCurveInput&) {
             c.urms[2] = std::numeric_limits<float>::quiet_NaN();
         }},
    };
    for (const Case& k : cases) {
        for (ErrorLimit limit : {ErrorLimit::ten_percent, ErrorLimit::five_percent}) {
            TestCurve c = line_curve();
            ErrorCurveInput in = c.error_input(1.0, 75.0, 1);
            k.spoil(c, in);
            in.current = c.irms;
            in.urms = c.urms;
            const ErrorCurve curve = error_curve(limit, in);
            EXPECT_TRUE(curve.empty()) << k.name;
            EXPECT_EQ(curve.last, 0) << k.name;
        }
    }
}

// A growth too slow to pass 20 A within the table's 101 points stops at its last index (about
// 5 A here, from 2 A growing by 1 % a point): the interpolation reads the 99 points below it
// and extends the line beyond them.
TEST(ErrorCurve, ExtensionStopsAtTheEndOfTheTable) {
    TestCurve slow = line_curve();
    for (int i = 0; i <= slow.uin; ++i) {
        slow.irms[std::size_t(i)] = static_cast<float>(2 * std::pow(1.01, slow.uin - i));
        slow.urms[std::size_t(i)] = 50 * slow.irms[std::size_t(i)];
    }
    for (ErrorLimit limit : {ErrorLimit::ten_percent, ErrorLimit::five_percent}) {
        const ErrorCurve curve = error_curve(limit, slow.error_input(1.0, 75.0, 1));
        ASSERT_FALSE(curve.empty());
        // Still the straight line U = 50 I: ZL = 49 / D - 1 at every grid current.
        const double d = limit == ErrorLimit::ten_percent ? 9 : 19;
        ASSERT_EQ(curve.last, 99);
        // Inside the table (2 to 5 A) the line is read as it is; outside, from its end cubics.
        const double k_m = limit == ErrorLimit::ten_percent ? 10 : 20;
        for (const eval::ErrorCurvePoint& p : curve.entries) {
            EXPECT_TRUE(std::isfinite(p.zl));
            if (p.m >= 2 * k_m && p.m <= 5 * k_m) {
                EXPECT_NEAR(p.zl, 49 / d - 1, 0.01) << p.m;
            }
        }
    }
}

// A point whose current or voltage reads 0 (or below) is left out of the table; the curve is
// read from the other points as if it had not been measured.
TEST(ErrorCurve, PointsWithoutAPositiveReadingAreSkipped) {
    const TestCurve whole = line_curve();
    const ErrorCurve expected = error_curve(ErrorLimit::ten_percent, whole.error_input(1, 75, 1));
    ASSERT_FALSE(expected.empty());
    const auto spoil = [&](int point, float amps, float volts) {
        TestCurve c = whole;
        c.irms[std::size_t(point)] = amps;
        c.urms[std::size_t(point)] = volts;
        return c;
    };
    // The lowest point of the line lies below every grid current, so leaving it out keeps
    // the straight line that the grid reads.
    const int lowest = whole.uin;
    for (const TestCurve& c :
         {spoil(lowest, 0, 3.125F), spoil(lowest, 0.0625F, 0), spoil(lowest, -0.0625F, 3.125F)}) {
        const ErrorCurve curve = error_curve(ErrorLimit::ten_percent, c.error_input(1, 75, 1));
        ASSERT_FALSE(curve.empty());
        ASSERT_EQ(curve.last, expected.last);
        EXPECT_NEAR(curve.entries[0].zl, expected.entries[0].zl, 1e-9);
    }
    // A zero current inside the three steps of the growth factor no longer divides by zero:
    // the other points still lie on the line, and so does the curve read from them.
    const ErrorCurve gap =
        error_curve(ErrorLimit::ten_percent, spoil(3, 0, 25).error_input(1, 75, 1));
    ASSERT_EQ(gap.last, expected.last);
    for (int i = 0; i <= gap.last; ++i) {
        EXPECT_NEAR(gap.entries[i].m, expected.entries[i].m, 1e-12) << "point " << i;
        EXPECT_NEAR(gap.entries[i].zl, 49.0 / 9 - 1, 1e-5) << "point " << i;
    }
    // With one positive point left there is no curve.
    TestCurve single = whole;
    for (int i = 1; i <= single.uin; ++i) single.irms[std::size_t(i)] = 0;
    EXPECT_TRUE(error_curve(ErrorLimit::ten_percent, single.error_input(1, 75, 1)).empty());
}

TEST(ErrorCurve, CurvesAbove20AmpereNeedNoGrowth) {
    // Falling growth at the top does not matter when the highest current is already past 20 A.
    const TestCurve c = TestCurve::ascending({10, 20, 40, 80, 100, 110}, {0.5, 1, 2, 30, 25, 22});
    const ErrorCurve curve = error_curve(ErrorLimit::ten_percent, c.error_input(0.1, 75, 1));
    // From 0.5 to 1 A the curve is the line U = 20 I, and R75 = 0.1 ohm at 75 degC:
    // ZL = (20 - 0.1) / 9 - 0.1 at the grid currents 0.6, 0.8 and 1 A (M = 6, 8, 10).
    for (const double m : {6.0, 8.0, 10.0}) {
        const auto point =
            std::find_if(curve.entries.begin(), curve.entries.begin() + curve.last + 1,
                         [&](const eval::ErrorCurvePoint& p) { return std::abs(p.m - m) < 1e-9; });
        ASSERT_NE(point, curve.entries.begin() + curve.last + 1) << "M = " << m;
        EXPECT_NEAR(point->zl, 19.9 / 9 - 0.1, 1e-5) << "M = " << m;
    }
}

// The curve step by step as the evaluation computes it into its arrays: 32-bit work tables of
// 101 points, the extension by the mean growth of the last three steps, one interpolation per
// grid current over the first P points, the kept points counted in ww.
struct ArrayCurve {
    std::array<double, 106> m{};
    std::array<double, 106> zl{};
    int ww = 0;
};

ArrayCurve curve_in_arrays(ErrorLimit limit, const ErrorCurveInput& in) {
    const bool ten = limit == ErrorLimit::ten_percent;
    const bool one_amp = in.rated_secondary == 1;
    const double k_m = ten ? (one_amp ? 10 : 2) : (one_amp ? 20 : 4);
    const double d = ten ? 9 : 19;
    const double first = ten ? (one_amp ? 0.1 : 0.25) : (one_amp ? 0.05 : 0.125);
    const double step = one_amp ? 0.2 : (ten ? 0.5 : 0.25);
    const int count = one_amp ? 100 : (ten ? 40 : 80);

    std::array<float, 101> work_x{};
    std::array<float, 101> work_y{};
    const int uin = in.uin;
    for (int i = 0; i <= uin; ++i) {
        work_x[i] = in.current[uin - i];
        work_y[i] = in.urms[uin - i];
    }
    int p = uin;
    if (uin >= 3 && in.extend) {
        const auto growth = [&](const std::array<float, 101>& v) {
            const int n = uin;
            return static_cast<float>((double(v[n - 2]) / v[n - 3] + double(v[n - 1]) / v[n - 2] +
                                       double(v[n]) / v[n - 1]) /
                                      3);
        };
        const float rx = growth(work_x);
        const float ry = growth(work_y);
        int m = 0;
        while (work_x[uin + m] <= 20) {
            EXPECT_LT(uin + m + 1, 101) << "the test curve must reach 20 A within the table";
            if (uin + m + 1 >= 101) return {};
            work_x[uin + m + 1] = rx * work_x[uin + m];
            work_y[uin + m + 1] = ry * work_y[uin + m];
            m = m + 1;
        }
        p = uin + m - 1;
    } else if (uin >= 3) {
        p = uin - 1;
    }
    const double rct75 = in.rct_measured * 309.5 / (in.temperature + 234.5);
    ArrayCurve out;
    for (int i = 0; i < count; ++i) {
        const double ie = i == 0 ? first : step * i;
        eval::AkimaCoefficients s{};
        const double u = eval::akima_interpolate(std::span<const float>(work_x),
                                                 std::span<const float>(work_y), p, ie, s);
        out.zl[out.ww] = (u - rct75 * ie) / (d * ie) - rct75;
        out.m[out.ww] = k_m * ie;
        if (in.zero_non_positive && out.zl[out.ww] <= 0) out.zl[out.ww] = out.m[out.ww] = 0;
        if (out.zl[out.ww] >= 0 && out.m[out.ww] >= 0.4) out.ww = out.ww + 1;
    }
    if (out.ww > 0) out.ww = out.ww - 1;
    return out;
}

// The guards against unreadable curves leave every well-formed curve with the points that the
// plain computation gives, bit for bit: realistic CTs (knee from 20 V to 1.5 kV, currents rising
// steeply above it, below or above 20 A at the top), both rated currents, both curves, and the
// 5 % view's variant under "60044-6".
TEST(ErrorCurve, WellFormedCurvesKeepThePointsOfThePlainComputation) {
    std::mt19937 rng(5145);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto between = [&](double lo, double hi) { return lo + (hi - lo) * unit(rng); };
    int kept_points = 0;
    for (int curve = 0; curve < 40; ++curve) {
        const double knee = between(20, 1500);
        const double exponent = between(5, 15);
        const double linear = between(1e-5, 1e-3);
        const double top = knee * between(1.1, 1.8);
        const int points = 2 + static_cast<int>(unit(rng) * 34);  // 2 ... 35
        std::vector<double> volts, amps, peaks;
        for (int i = 0; i < points; ++i) {
            const double u = top * std::pow(0.01, 1 - i / (points - 1.0));
            volts.push_back(u);
            amps.push_back(linear * u + linear * knee * std::pow(u / knee, exponent));
            peaks.push_back(amps.back() * 1.6);
        }
        const TestCurve c = TestCurve::ascending(volts, amps, peaks);
        for (double in : {1.0, 5.0}) {
            ErrorCurveInput input = c.error_input(between(0.05, 12), between(-10, 40), in);
            ErrorCurveInput peak_view = input;
            peak_view.current = c.ipeak;
            peak_view.extend = false;
            peak_view.zero_non_positive = true;
            const struct {
                ErrorLimit limit;
                const ErrorCurveInput& input;
            } runs[] = {{ErrorLimit::ten_percent, input},
                        {ErrorLimit::five_percent, input},
                        {ErrorLimit::five_percent, peak_view}};
            for (const auto& run : runs) {
                const ErrorCurve found = error_curve(run.limit, run.input);
                const ArrayCurve expected = curve_in_arrays(run.limit, run.input);
                ASSERT_FALSE(found.empty()) << "curve " << curve;
                ASSERT_EQ(found.last, expected.ww) << "curve " << curve;
                for (std::size_t i = 0; i < found.entries.size(); ++i) {
                    EXPECT_EQ(found.entries[i].m, expected.m[i]) << "curve " << curve << " " << i;
                    EXPECT_EQ(found.entries[i].zl, expected.zl[i]) << "curve " << curve << " " << i;
                }
                kept_points += found.last;
            }
        }
    }
    EXPECT_GT(kept_points, 1000);
}

}  // namespace
