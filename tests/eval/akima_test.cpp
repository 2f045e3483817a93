#include "eval/akima.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "tests/vb/error_of.h"
#include "vb/vb.h"

namespace {

using eval::akima_interpolate;
using eval::AkimaCoefficients;

constexpr double kGarbage = 7777.0;

AkimaCoefficients garbage() {
    AkimaCoefficients s;
    s.fill(kGarbage);
    return s;
}

int error_number(const std::vector<double>& x, const std::vector<double>& y, int n, double t) {
    return vb_test::error_of([&] {
        AkimaCoefficients s{};
        akima_interpolate(x, y, n, t, s);
    });
}

TEST(AkimaSmallTables, NoPointGivesZeroAndClearsTheCoefficients) {
    const std::vector<double> x{1, 2};
    const std::vector<double> y{3, 4};
    AkimaCoefficients s = garbage();
    EXPECT_EQ(akima_interpolate(x, y, 0, 1.5, s), 0.0);
    EXPECT_EQ(s, (AkimaCoefficients{0, 0, 0, 0, 0}));
}

TEST(AkimaSmallTables, OnePointIsConstantEverywhere) {
    const std::vector<double> x{2};
    const std::vector<double> y{5};
    for (double t : {-10.0, 0.0, 2.0, 3.5, 1e6}) {
        AkimaCoefficients s = garbage();
        EXPECT_EQ(akima_interpolate(x, y, 1, t, s), 5.0);
        EXPECT_EQ(s, (AkimaCoefficients{5, 0, 0, 0, 5}));
    }
}

TEST(AkimaSmallTables, TwoPointsGiveTheirStraightLineAlsoOutside) {
    const std::vector<double> x{1, 3};
    const std::vector<double> y{2, 6};  // y = 2x
    for (double t : {-4.0, 1.0, 2.0, 3.0, 10.0}) {
        AkimaCoefficients s = garbage();
        EXPECT_DOUBLE_EQ(akima_interpolate(x, y, 2, t, s), 2 * t);
        EXPECT_EQ(s[0], 2.0);
        EXPECT_EQ(s[1], 2.0);
        EXPECT_EQ(s[2], 0.0);
        EXPECT_EQ(s[3], 0.0);
        EXPECT_DOUBLE_EQ(s[4], 2 * t);
    }
}

// A table with unequal steps and no particular symmetry.
const std::vector<double> kX{0.0, 1.0, 2.5, 3.0, 4.5, 6.0, 8.0};
const std::vector<double> kY{1.0, 2.0, 2.2, 3.5, 7.0, 7.5, 12.0};

TEST(AkimaIntervals, ArgumentsAtTheInnerPointsUseTheIntervalTheyStart) {
    const int n = static_cast<int>(kX.size());
    struct Case {
        double t;
        double expected_y0;  // y(k) of the chosen interval
    };
    const Case cases[] = {
        {kX[1], kY[0]},  // at x(1): interval 0
        {kX[2], kY[2]},  // inner points: their own interval, value y(j)
        {kX[3], kY[3]}, {kX[4], kY[4]}, {kX[5], kY[5]},  // x(n - 2) still starts interval n - 2
        {kX[6], kY[5]},                                  // at x(n - 1): interval n - 2
        {-3.0, kY[0]},                                   // left of the table: interval 0
        {20.0, kY[5]},                                   // right of the table: interval n - 2
    };
    for (const Case& c : cases) {
        AkimaCoefficients s{};
        akima_interpolate(kX, kY, n, c.t, s);
        EXPECT_EQ(s[0], c.expected_y0) << "t = " << c.t;
    }
    for (int j = 2; j <= n - 2; ++j) {
        AkimaCoefficients s{};
        EXPECT_EQ(akima_interpolate(kX, kY, n, kX[j], s), kY[j]) << "j = " << j;
    }
}

TEST(AkimaIntervals, EndIntervalsExtrapolateWithTheirCubicWithoutClamping) {
    const int n = static_cast<int>(kX.size());
    for (double t : {-2.0, 11.0}) {
        AkimaCoefficients s{};
        const double v = akima_interpolate(kX, kY, n, t, s);
        const double x0 = t < 0 ? kX[0] : kX[n - 2];
        const double d = t - x0;
        EXPECT_EQ(v, s[4]);
        EXPECT_NEAR(v, s[0] + s[1] * d + s[2] * d * d + s[3] * d * d * d, 1e-12);
        EXPECT_NE(v, t < 0 ? kY[0] : kY[n - 1]);
    }
}

// The interpolant goes through every point and its slope is continuous from one interval to
// the next (up to the single rounding of the right-end slope), also with the extrapolated
// slopes of three to six points, whose tables are exactly as long as n (the sanitizer checks
// that nothing is read beyond them).
TEST(AkimaIntervals, CurveIsContinuousWithContinuousSlopeForEveryTableSize) {
    for (int n = 3; n <= static_cast<int>(kX.size()); ++n) {
        const std::vector<double> x(kX.begin(), kX.begin() + n);
        const std::vector<double> y(kY.begin(), kY.begin() + n);
        for (int k = 0; k + 1 < n; ++k) {
            AkimaCoefficients left{};
            akima_interpolate(x, y, n, x[k] + 0.5 * (x[k + 1] - x[k]), left);
            const double h = x[k + 1] - x[k];
            EXPECT_EQ(left[0], y[k]);
            EXPECT_NEAR(left[0] + left[1] * h + left[2] * h * h + left[3] * h * h * h, y[k + 1],
                        1e-12)
                << "n = " << n << ", k = " << k;
            if (k + 2 < n) {
                AkimaCoefficients right{};
                akima_interpolate(x, y, n, x[k + 1] + 0.5 * (x[k + 2] - x[k + 1]), right);
                const double end_slope = left[1] + 2 * left[2] * h + 3 * left[3] * h * h;
                EXPECT_NEAR(end_slope, right[1], 1e-6 * std::fabs(right[1]) + 1e-12)
                    << "n = " << n << ", k = " << k;
            }
        }
    }
}

TEST(AkimaSlopes, PointsOnALineGiveThatLine) {
    const std::vector<double> x{0, 1, 3, 4, 7, 9};
    std::vector<double> y;
    for (double v : x) y.push_back(0.5 * v - 2);  // slope exact in single precision
    for (double t : {-5.0, 0.5, 2.0, 3.0, 5.5, 9.0, 12.0}) {
        AkimaCoefficients s{};
        EXPECT_DOUBLE_EQ(akima_interpolate(x, y, 6, t, s), 0.5 * t - 2);
        EXPECT_EQ(s[1], 0.5);
        EXPECT_EQ(s[2], 0.0);
        EXPECT_EQ(s[3], 0.0);
    }
}

TEST(AkimaSlopes, ASlopeThatIsNoSingleLeavesTheRoundingOfTheEndSlope) {
    const std::vector<double> x{0, 10, 20, 30, 40};
    const std::vector<double> y{0, 1, 2, 3, 4};  // slope 0.1
    AkimaCoefficients s{};
    akima_interpolate(x, y, 5, 15, s);
    EXPECT_EQ(s[1], 0.1);
    const double q = static_cast<float>(0.1);
    EXPECT_EQ(s[2], (3 * 0.1 - 2 * 0.1 - q) / 10);
    EXPECT_NE(s[2], 0.0);
    EXPECT_EQ(s[3], (q + 0.1 - 2 * 0.1) / 100);
}

// Segment slopes m(0..5) of a 7-point table with unit steps; interval 2 uses
// u0 = m(0), u1 = m(1), u2 = m(2), u3 = m(3), u4 = m(4).
struct WeightCase {
    const char* name;
    std::vector<double> slopes;
    double p;  // slope at x(2)
    double q;  // slope at x(3)
};

TEST(AkimaSlopes, WeightsDecideTheEndSlopes) {
    const WeightCase cases[] = {
        // w1 = |u3 - u2| = 0 < w2: p = u2; w3 = |u3 - u4| = 3 and w4 = |u2 - u1| = 1.
        {"only w1 zero", {1, 3, 2, 2, 5, 1}, 2, (3 * 2 + 1 * 2) / 4.0},
        // w2 = |u0 - u1| = 0 < w1: p = u1.
        {"only w2 zero", {3, 3, 2, 5, 6, 1}, 3, (1 * 2 + 1 * 5) / 2.0},
        // w3 = 0 < w4: q = u3; w4 = 0 < w3: q = u2.
        {"only w3 zero", {1, 4, 2, 6, 6, 1}, (4 * 4 + 3 * 2) / 7.0, 6},
        {"only w4 zero", {1, 2, 2, 6, 9, 1}, (4 * 2 + 1 * 2) / 5.0, 2},
        // Both weights of a pair zero: the mean of the two slopes.
        {"both p weights zero", {1, 1, 3, 3, 8, 1}, (1 + 3) / 2.0, (5 * 3 + 2 * 3) / 7.0},
        {"both q weights zero", {0, 2, 2, 4, 4, 1}, (2 * 2 + 2 * 2) / 4.0, (2 + 4) / 2.0},
    };
    for (const WeightCase& c : cases) {
        std::vector<double> x{0};
        std::vector<double> y{0};
        for (double m : c.slopes) {
            x.push_back(x.back() + 1);
            y.push_back(y.back() + m);
        }
        AkimaCoefficients s{};
        akima_interpolate(x, y, 7, 2.5, s);
        const double u2 = c.slopes[2];
        const double q = static_cast<float>(c.q);
        EXPECT_DOUBLE_EQ(s[1], c.p) << c.name;
        EXPECT_DOUBLE_EQ(s[2], 3 * u2 - 2 * c.p - q) << c.name;  // h = 1
        EXPECT_DOUBLE_EQ(s[3], q + c.p - 2 * u2) << c.name;
    }
}

// Akima's method written the textbook way: the segment slopes extended by two linearly
// extrapolated slopes at each end, the slope at point i weighted from m(i-2) ... m(i+1). The
// slope at the right end of the interval is kept as a single, as the program keeps it. For the
// short tables (three and four points) that rely most on the extrapolated slopes.
struct TextbookAkima {
    std::vector<double> x, y;
    std::vector<double> m;  // m[j + 2] is the slope of segment j, j = -2 ... n

    TextbookAkima(std::vector<double> xs, std::vector<double> ys) : x(xs), y(ys) {
        const int n = static_cast<int>(x.size());
        m.assign(static_cast<std::size_t>(n + 3), 0.0);
        for (int j = 0; j < n - 1; ++j) slope(j) = (y[j + 1] - y[j]) / (x[j + 1] - x[j]);
        slope(-1) = 2 * slope(0) - slope(1);
        slope(-2) = 2 * slope(-1) - slope(0);
        slope(n - 1) = 2 * slope(n - 2) - slope(n - 3);
        slope(n) = 2 * slope(n - 1) - slope(n - 2);
    }
    double& slope(int j) { return m[static_cast<std::size_t>(j + 2)]; }

    double point_slope(int i) {
        const double wa = std::fabs(slope(i + 1) - slope(i));
        const double wb = std::fabs(slope(i - 1) - slope(i - 2));
        if (wa + 1.0 == 1.0 && wb + 1.0 == 1.0) return (slope(i - 1) + slope(i)) / 2;
        return (wa * slope(i - 1) + wb * slope(i)) / (wa + wb);
    }

    AkimaCoefficients at(int k, double t) {
        const double h = x[k + 1] - x[k];
        const double p = point_slope(k);
        const double q = static_cast<float>(point_slope(k + 1));
        const double c2 = (3 * slope(k) - 2 * p - q) / h;
        const double c3 = (q + p - 2 * slope(k)) / (h * h);
        const double d = t - x[k];
        return {y[k], p, c2, c3, y[k] + p * d + c2 * d * d + c3 * d * d * d};
    }
};

TEST(AkimaSlopes, ShortTablesUseTheExtrapolatedEndSlopes) {
    struct Case {
        std::vector<double> x, y;
    };
    const Case cases[] = {
        {{0, 1, 3}, {0, 2, 3}},
        {{1, 2.5, 3}, {4, 1, 6}},
        {{0, 1, 3, 4}, {0, 2, 3, 7}},
        {{0.5, 2, 2.5, 6}, {1, 1.5, 4, 4.5}},
        {{0, 2, 3, 7, 8}, {3, 1, 4, 4, 9}},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.x.size());
        TextbookAkima reference(c.x, c.y);
        for (int k = 0; k + 1 < n; ++k) {
            // Inside the interval, and beyond the ends for the end intervals.
            std::vector<double> args{c.x[k] + 0.3 * (c.x[k + 1] - c.x[k])};
            if (k == 0) args.push_back(c.x[0] - 1.5);
            if (k == n - 2) args.push_back(c.x[n - 1] + 2.0);
            for (double t : args) {
                AkimaCoefficients s{};
                const double v = akima_interpolate(c.x, c.y, n, t, s);
                const AkimaCoefficients expected = reference.at(k, t);
                for (std::size_t i = 0; i < s.size(); ++i) {
                    EXPECT_DOUBLE_EQ(s[i], expected[i])
                        << "n = " << n << ", k = " << k << ", t = " << t << ", s(" << i << ")";
                }
                EXPECT_EQ(v, s[4]);
            }
        }
    }
}

TEST(AkimaFaults, UnreadableTablesAreRunTimeErrors) {
    // Equal abscissae in the interval used: division by zero; with equal ordinates too, 0 / 0.
    EXPECT_EQ(error_number({0, 1, 1, 2, 3}, {0, 1, 2, 3, 4}, 5, 1.0), vb::kDivisionByZero);
    EXPECT_EQ(error_number({0, 1, 1, 2, 3}, {0, 1, 1, 3, 4}, 5, 1.0), vb::kOverflow);
    EXPECT_EQ(error_number({1, 1}, {0, 1}, 2, 0.5), vb::kDivisionByZero);
    // More points than the arrays hold.
    EXPECT_EQ(error_number({0, 1, 2}, {0, 1, 2}, 4, 1.0), vb::kSubscriptOutOfRange);
    // An argument that is not a number has no value.
    EXPECT_EQ(error_number({0, 1, 2, 3}, {0, 1, 2, 3}, 4, std::nan("")), vb::kOverflow);
    // Equal abscissae outside the intervals that the argument needs are never read.
    EXPECT_EQ(error_number({0, 1, 2, 3, 4, 5, 5}, {0, 1, 2, 3, 4, 5, 6}, 7, 0.5), 0);
}

std::vector<double> random_monotone(std::mt19937& rng, int n, double lo_step, double hi_step) {
    std::uniform_real_distribution<double> step(lo_step, hi_step);
    std::vector<double> v{static_cast<float>(step(rng))};
    while (static_cast<int>(v.size()) < n) {
        v.push_back(static_cast<float>(v.back() + step(rng)));  // measured values are singles
    }
    return v;
}

TEST(AkimaTable, RepeatedEvaluationEqualsSingleCalls) {
    std::mt19937 rng(20240611);
    const std::vector<double> x = random_monotone(rng, 35, 0.01, 2.0);
    const std::vector<double> y = random_monotone(rng, 35, 0.1, 40.0);
    std::vector<float> xf(x.begin(), x.end());
    std::vector<float> yf(y.begin(), y.end());
    eval::AkimaTable table(x, y, 35);
    std::uniform_real_distribution<double> arg(x.front() - 1, x.back() + 1);
    for (int i = 0; i < 2000; ++i) {
        const double t = arg(rng);
        AkimaCoefficients s{};
        AkimaCoefficients sf{};
        const double single_call = akima_interpolate(x, y, 35, t, s);
        EXPECT_EQ(table(t), single_call);
        EXPECT_EQ(akima_interpolate(xf, yf, 35, t, sf), single_call);
        EXPECT_EQ(sf, s);
    }
}

// Scans that step up and down through a table, as the knee and error-curve scans do, over tables
// that are ascending, that repeat an abscissa, or that hold two points out of order: the table
// gives the value or the run-time error of the single call at every argument.
TEST(AkimaTable, SweepsEqualSingleCallsAlsoOverRepeatedOrDisorderedAbscissae) {
    std::mt19937 rng(5101);
    const std::vector<double> ascending = random_monotone(rng, 35, 0.01, 2.0);
    const std::vector<double> y = random_monotone(rng, 35, 0.1, 40.0);
    std::vector<double> repeated = ascending;
    repeated[12] = repeated[11];
    std::vector<double> disordered = ascending;
    std::swap(disordered[20], disordered[21]);
    const std::vector<double>* tables[] = {&ascending, &repeated, &disordered};
    for (const std::vector<double>* x : tables) {
        eval::AkimaTable table(*x, y, 35);
        std::vector<double> args;
        const double lo = x->front() - 1;
        const double hi = x->back() + 1;
        for (int i = 0; i <= 400; ++i) args.push_back(lo + (hi - lo) * i / 400);
        for (int i = 400; i >= 0; --i) args.push_back(lo + (hi - lo) * i / 400 * 1.1);
        for (double point : *x) {
            args.push_back(point);         // exactly at every point,
            args.push_back(std::nan(""));  // and no number after each
        }
        for (double t : args) {
            double from_table = 0;
            double single_call = 0;
            const int table_error = vb_test::error_of([&] { from_table = table(t); });
            const int call_error = vb_test::error_of([&] {
                AkimaCoefficients s{};
                single_call = akima_interpolate(*x, y, 35, t, s);
            });
            ASSERT_EQ(table_error, call_error) << "t = " << t;
            if (call_error == 0) {
                ASSERT_EQ(from_table, single_call) << "t = " << t;
            }
        }
    }
}

}  // namespace
