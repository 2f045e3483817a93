#include "eval/knee_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "curve_fixture.h"
#include "eval/akima.h"

namespace {

using eval::KneePoint;
using eval::uig;
using eval_test::TestCurve;

// A curve of n points at geometric voltage steps from lo to hi, current given by amps(U).
TestCurve sampled(double lo, double hi, int n, const std::function<double(double)>& amps,
                  double peak_factor = 1.0) {
    std::vector<double> volts, rms, peak;
    for (int i = 0; i < n; ++i) {
        const double u = lo * std::pow(hi / lo, i / (n - 1.0));
        volts.push_back(u);
        rms.push_back(amps(u));
        peak.push_back(amps(u) * peak_factor);
    }
    return TestCurve::ascending(volts, rms, peak);
}

// Current that grows as U^exponent, the exponent changing at the given voltages; continuous.
std::function<double(double)> power_law_segments(std::vector<double> breaks,
                                                 std::vector<double> exponents) {
    return [=](double u) {
        double amps = 1e-3;
        double from = 10.0;
        for (std::size_t i = 0; i < exponents.size(); ++i) {
            const double to = i < breaks.size() ? std::min(u, breaks[i]) : u;
            if (to > from) amps *= std::pow(to / from, exponents[i]);
            if (i < breaks.size()) from = std::max(from, breaks[i]);
        }
        return amps;
    };
}

// The knee read off the 0.1 % voltage grid from the meaning of the rules: the start of the
// stretch of grid points where the criterion holds that runs to the end of the scan, else the
// start of the last stretch that broke off, else none.
KneePoint knee_by_stretches(const TestCurve& c, std::string_view standard) {
    const bool slope_rule = standard == "ANSI30" || standard == "ANSI45";
    const double threshold = standard == "ANSI30" ? 0.5 : 1.0;
    const auto& column = standard == "60044-6" ? c.ipeak : c.irms;
    std::vector<double> volts, amps;
    for (int i = c.uin; i >= 0; --i) {
        volts.push_back(c.urms[i]);
        amps.push_back(column[i]);
    }
    const int n = c.uin + 1;
    const auto current = [&](double u) {
        eval::AkimaCoefficients s{};
        return eval::akima_interpolate(volts, amps, n, u, s);
    };
    const auto lg = [](double v) { return std::log(v) / std::log(10.0); };
    const double reach = slope_rule ? 1.001 : 1.1;

    struct GridPoint {
        double u, i;
        bool holds;
    };
    std::vector<GridPoint> grid;
    for (double u = volts.front(); reach * u <= volts.back(); u = u * 1.001) {
        bool holds;
        double i1 = current(u);
        if (slope_rule) {
            i1 = std::fabs(i1);
            const double i2 = std::fabs(current(1.001 * u));
            holds = (lg(1.001 * u) - lg(u)) / (lg(i2) - lg(i1)) <= threshold;
        } else {
            holds = current(1.1 * u) / i1 >= 1.5;
        }
        grid.push_back({u, i1, holds});
    }
    std::size_t end = grid.size();
    while (end > 0 && !grid[end - 1].holds) --end;  // the last stretch ends before `end`
    if (end == 0) return {};
    std::size_t start = end - 1;
    while (start > 0 && grid[start - 1].holds) --start;
    return {grid[start].u, grid[start].i};
}

TEST(KneePoint, CurveSaturatedFromItsFirstPointHasItsLowestPointAsKnee) {
    const TestCurve c = TestCurve::ascending({100, 105, 108}, {0.1, 0.2, 0.3});
    const KneePoint k = uig(c.view(), "GB20840.2");
    EXPECT_EQ(k.ug, 100.0);
    EXPECT_EQ(k.ig, static_cast<double>(0.1F));
}

TEST(KneePoint, CurvesThatNeverMeetTheCriterionHaveNoKnee) {
    const TestCurve gentle = sampled(10, 1000, 20, power_law_segments({}, {0.8}));
    for (const char* standard : {"GB20840.2", "GB1208", "ANSI30", "ANSI45", "60044-6"}) {
        const KneePoint k = uig(gentle.view(), standard);
        EXPECT_FALSE(k.exists()) << standard;
        EXPECT_EQ(k.ug, 0.0);
        EXPECT_EQ(k.ig, 0.0);
    }
    const TestCurve single = TestCurve::ascending({100}, {1});
    EXPECT_FALSE(uig(single.view(), "GB20840.2").exists());
    EXPECT_FALSE(uig(single.view(), "ANSI30").exists());
}

TEST(KneePoint, StretchRulesFindTheKneeOfTheGridScan) {
    struct Case {
        const char* standard;
        std::vector<double> breaks;
        std::vector<double> exponents;
        double about;  // where the knee lies, within `within`
        double within;
    };
    const Case cases[] = {
        // Ratio rule, steep between 100 and 200 V only: the stretch breaks off and is the fallback.
        {"GB20840.2", {100, 200}, {1, 8, 1}, 95, 15},
        // Ratio rule, steep between 100 and 200 V and again from 500 V on: the last stretch.
        {"IEC", {100, 200, 500}, {1, 8, 1, 8}, 460, 60},
        // Ratio rule, two stretches that both break off: each drop overwrites the fallback, so
        // the later one is the knee.
        {"GB20840.2", {100, 200, 400, 600}, {1, 8, 1, 8, 1}, 385, 30},
        // Slope rule: log-log slope of voltage over current 1.25 below 100 V, 0.67 up to 300 V,
        // 0.25 above; thresholds of 45 and 30 degrees.
        {"ANSI45", {100, 300}, {0.8, 1.5, 4}, 100, 8},
        {"ANSI30", {100, 300}, {0.8, 1.5, 4}, 300, 24},
        // Slope rule falling back to a stretch that broke off.
        {"ANSI30", {100, 300}, {0.8, 4, 0.8}, 100, 8},
    };
    for (const Case& k : cases) {
        const TestCurve c = sampled(10, 1000, 35, power_law_segments(k.breaks, k.exponents));
        const KneePoint found = uig(c.view(), k.standard);
        const KneePoint expected = knee_by_stretches(c, k.standard);
        EXPECT_EQ(found.ug, expected.ug) << k.standard << " near " << k.about;
        EXPECT_EQ(found.ig, expected.ig) << k.standard << " near " << k.about;
        EXPECT_NEAR(found.ug, k.about, k.within) << k.standard;
    }
}

TEST(KneePoint, Standard60044_6ReadsThePeakCurrents) {
    const auto amps = power_law_segments({200}, {1, 8});
    const TestCurve c = sampled(10, 1000, 35, amps, 2.0);  // peak exactly twice the rms current
    const KneePoint rms = uig(c.view(), "GB20840.2");
    const KneePoint peak = uig(c.view(), "60044-6");
    ASSERT_TRUE(rms.exists());
    EXPECT_EQ(peak.ug, rms.ug);
    EXPECT_EQ(peak.ig, 2 * rms.ig);

    TestCurve odd_peaks = c;
    for (float& v : odd_peaks.ipeak) v = v * 7 + 1;
    const KneePoint other = uig(odd_peaks.view(), "GB20840.2");
    EXPECT_EQ(other.ug, rms.ug);
    EXPECT_EQ(other.ig, rms.ig);
}

TEST(KneePoint, CurvesTheScanCannotReadHaveNoKnee) {
    const auto amps = power_law_segments({200}, {1, 8});
    struct Case {
        const char* name;
        std::function<void(TestCurve&)> spoil;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"lowest voltage 0", [](TestCurve& c) { c.urms[c.uin] = 0; }},
        {"negative lowest voltage", [](TestCurve& c) { c.urms[c.uin] = -5; }},
        {"not a number",
         [nan](TestCurve& c) {
             c.irms[5] = nan;
             c.ipeak[5] = nan;
         }},
        {"infinite top voltage", [](TestCurve& c) { c.urms[0] = INFINITY; }},
        {"last index beyond the columns", [](TestCurve& c) { c.uin = 35; }},
        {"negative last index", [](TestCurve& c) { c.uin = -1; }},
    };
    for (const Case& k : cases) {
        for (const char* standard : {"GB20840.2", "ANSI30", "ANSI45", "60044-6"}) {
            TestCurve c = sampled(10, 1000, 35, amps);
            k.spoil(c);
            EXPECT_FALSE(uig(c.view(), standard).exists()) << k.name << ", " << standard;
        }
    }
}

// A grid step without a ratio or a slope (a current that reads 0, two equal currents) is passed
// over; the rest of the scan still finds the knee.
TEST(KneePoint, UnreadableStepsArePassedOverAndTheKneeKept) {
    const TestCurve clean = sampled(10, 1000, 35, power_law_segments({187}, {1, 8}));
    for (const char* standard : {"GB20840.2", "ANSI30", "ANSI45", "60044-6"}) {
        TestCurve zero_at_bottom = clean;
        zero_at_bottom.irms[clean.uin] = 0;
        zero_at_bottom.ipeak[clean.uin] = 0;
        const KneePoint expected = uig(clean.view(), standard);
        const KneePoint found = uig(zero_at_bottom.view(), standard);
        ASSERT_TRUE(expected.exists()) << standard;
        EXPECT_EQ(found.ug, expected.ug) << standard;
        EXPECT_EQ(found.ig, expected.ig) << standard;
    }
    EXPECT_NEAR(uig(clean.view(), "GB20840.2").ug, 178, 2);

    // A flat start has equal currents: no slope there, the rising end still gives a knee.
    const TestCurve flat = TestCurve::ascending({10, 20, 30, 40, 50}, {1, 1, 1, 1, 2});
    EXPECT_TRUE(uig(flat.view(), "ANSI45").exists());
}

// One point repeated (the source clipping at the top, a reading taken twice lower down): the
// interpolation cannot read two points at one voltage, so the scan reads the curve with the
// repeat left out. The knee is that of the same curve without the repeat, under every rule.
TEST(KneePoint, ARepeatedVoltageKeepsTheKneeOfTheCurveWithoutIt) {
    const auto amps = power_law_segments({187}, {1, 8});
    std::vector<double> volts, rms;
    for (int i = 0; i < 34; ++i) {
        volts.push_back(10 * std::pow(100.0, i / 33.0));
        rms.push_back(amps(volts.back()));
    }
    const TestCurve clean = TestCurve::ascending(volts, rms);
    EXPECT_NEAR(uig(clean.view(), "GB20840.2").ug, 180, 0.5);
    const struct {
        const char* where;
        std::size_t point;  // the point repeated, lowest first
    } repeats[] = {{"top", 33}, {"middle", 17}, {"bottom", 0}};
    for (const auto& r : repeats) {
        std::vector<double> v = volts, a = rms;
        v.insert(v.begin() + static_cast<std::ptrdiff_t>(r.point), volts[r.point]);
        a.insert(a.begin() + static_cast<std::ptrdiff_t>(r.point), rms[r.point]);
        const TestCurve repeated = TestCurve::ascending(v, a);
        for (const char* standard : {"GB20840.2", "ANSI30", "ANSI45", "60044-6"}) {
            const KneePoint expected = uig(clean.view(), standard);
            const KneePoint found = uig(repeated.view(), standard);
            ASSERT_TRUE(expected.exists()) << standard;
            EXPECT_EQ(found.ug, expected.ug) << r.where << ", " << standard;
            EXPECT_EQ(found.ig, expected.ig) << r.where << ", " << standard;
        }
    }
}

// Voltage over current with a log-log slope of 0.54 everywhere: within 45 degrees (1) and
// within tan 30 degrees (0.577), but above the 0.5 that "ANSI30" takes.
TEST(KneePoint, SlopeRuleThresholdsAreOneHalfAndOne) {
    const TestCurve c = sampled(10, 1000, 35, power_law_segments({}, {1 / 0.54}));
    EXPECT_FALSE(uig(c.view(), "ANSI30").exists());
    const KneePoint k45 = uig(c.view(), "ANSI45");
    EXPECT_EQ(k45.ug, static_cast<double>(c.urms[c.uin]));  // from the lowest point on
    EXPECT_EQ(k45.ig, knee_by_stretches(c, "ANSI45").ig);
}

// The guards against unreadable curves leave every well-formed curve (positive voltages and
// currents that rise from point to point) with the knee of the plain scan.
TEST(KneePoint, WellFormedCurvesKeepTheKneeOfThePlainScan) {
    std::mt19937 rng(5140);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto between = [&](double lo, double hi) { return lo + (hi - lo) * unit(rng); };
    int with_knee = 0;
    int compared = 0;
    for (int curve = 0; curve < 24; ++curve) {
        const double knee = between(30, 800);
        const double exponent = between(4, 14);
        const double linear = between(1e-5, 1e-3);
        const double lo = knee * between(0.02, 0.2);
        const double hi = knee * between(1.05, 2.5);
        const int points = 6 + static_cast<int>(unit(rng) * 30);  // 6 ... 35
        const auto amps = [&](double u) {
            return linear * u + linear * knee * std::pow(u / knee, exponent);
        };
        const TestCurve c = sampled(lo, hi, points, amps, between(1.3, 2.5));
        for (const char* standard : {"GB20840.2", "ANSI30", "ANSI45", "60044-6"}) {
            const KneePoint found = uig(c.view(), standard);
            const KneePoint expected = knee_by_stretches(c, standard);
            EXPECT_EQ(found.ug, expected.ug) << "curve " << curve << ", " << standard;
            EXPECT_EQ(found.ig, expected.ig) << "curve " << curve << ", " << standard;
            with_knee += found.exists() ? 1 : 0;
            ++compared;
        }
    }
    EXPECT_GT(with_knee, compared / 2);
}

}  // namespace
