#pragma once
// The building blocks shared by akima_interpolate and AkimaTable, so that both compute every
// value by the same sequence of operations. Templates over the element type of the table.

#include <cmath>

#include "eval/single.h"
#include "vb/vb.h"

namespace eval::akima_detail {

struct Cubic {
    double y0, p, c2, c3;
};

// Interval k for t in a table of n >= 3 points: 0 up to x(1), n - 2 from x(n - 1) on, else by
// bisection the k with x(k) <= t < x(k + 1).
template <class T>
int interval(const T* x, int n, double t) {
    int k;
    if (t <= x[1]) {
        k = 0;
    } else if (t >= x[n - 1]) {
        k = n - 2;
    } else {
        k = 1;
        int m = n;
        while (m - k != 1) {
            const int l = (k + m) / 2;
            if (t < x[l - 1]) {
                m = l;
            } else {
                k = l;
            }
        }
        k = k - 1;
    }
    if (k >= n - 1) k = n - 2;
    return k;
}

// The same interval for a table whose abscissae do not fall, found by walking from the interval
// `near` (an earlier result) instead of bisecting: in such a table only one interval holds t,
// so both searches agree, and arguments that move in small steps cost a comparison or two.
template <class T>
int interval_from(const T* x, int n, double t, int near) {
    if (std::isnan(t) || t <= x[1] || t >= x[n - 1]) return interval(x, n, t);
    // x(1) < t < x(n - 1): the walk stays within 1 ... n - 2.
    int k = near < 1 ? 1 : (near > n - 2 ? n - 2 : near);
    while (t < x[k]) --k;
    while (t >= x[k + 1]) ++k;
    return k;
}

// Slope of segment j.
template <class T>
double segment_slope(const T* x, const T* y, int j) {
    return vb::checked_div(static_cast<double>(y[j + 1]) - static_cast<double>(y[j]),
                           static_cast<double>(x[j + 1]) - static_cast<double>(x[j]));
}

// Akima's weighted slope between the segment slopes a and b with weights wa and wb; the mean
// when both weights vanish against 1.0.
inline double weighted_slope(double wa, double a, double wb, double b) {
    if (wa + 1.0 == 1.0 && wb + 1.0 == 1.0) return (a + b) / 2;
    return (wa * a + wb * b) / (wa + wb);
}

// The cubic of interval k of a table of n >= 3 points. Slopes beyond the table are extrapolated
// linearly from their two inner neighbours.
template <class T>
Cubic cubic(const T* x, const T* y, int n, int k) {
    const auto m = [&](int j) { return segment_slope(x, y, j); };
    double u0, u1, u3, u4;
    const double u2 = m(k);
    if (n == 3) {
        if (k == 0) {
            u3 = m(1);
            u1 = 2 * u2 - u3;
        } else {
            u1 = m(0);
            u3 = 2 * u2 - u1;
        }
        u0 = 2 * u1 - u2;
        u4 = 2 * u3 - u2;
    } else if (k <= 1) {
        if (k == 0) {
            u3 = m(1);
            u4 = m(2);
            u1 = 2 * u2 - u3;
        } else {
            u1 = m(0);
            u3 = m(2);
            u4 = n == 4 ? 2 * u3 - u2 : m(3);
        }
        u0 = 2 * u1 - u2;
    } else if (k >= n - 3) {
        u0 = m(k - 2);
        u1 = m(k - 1);
        u3 = k == n - 3 ? m(n - 2) : 2 * u2 - u1;
        u4 = 2 * u3 - u2;
    } else {
        u0 = m(k - 2);
        u1 = m(k - 1);
        u3 = m(k + 1);
        u4 = m(k + 2);
    }

    const double p = weighted_slope(std::fabs(u3 - u2), u1, std::fabs(u0 - u1), u2);
    const double q = to_single(weighted_slope(std::fabs(u3 - u4), u2, std::fabs(u2 - u1), u3));
    const double h = static_cast<double>(x[k + 1]) - static_cast<double>(x[k]);
    return Cubic{static_cast<double>(y[k]), p, vb::checked_div(3 * u2 - 2 * p - q, h),
                 vb::checked_div(q + p - 2 * u2, h * h)};
}

// The cubic at t, summed left to right.
inline double value(const Cubic& c, double d) {
    return c.y0 + c.p * d + c.c2 * d * d + c.c3 * d * d * d;
}

}  // namespace eval::akima_detail
