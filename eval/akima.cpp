#include "eval/akima.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "eval/akima_cubic.h"
#include "vb/vb.h"

namespace eval {

namespace {

double finite_or_raise(double v) {
    if (!std::isfinite(v)) vb::raise(vb::kOverflow);
    return v;
}

// One, two or (n < 1) no points: constant, straight line, or 0.
template <class T>
double small_table(const T* x, const T* y, int n, double t, AkimaCoefficients& s) {
    if (n < 1) return 0.0;
    const double y0 = y[0];
    if (n == 1) {
        s[0] = s[4] = y0;
        return finite_or_raise(y0);
    }
    const double x0 = x[0];
    const double x1 = x[1];
    const double y1 = y[1];
    s[0] = y0;
    s[1] = akima_detail::segment_slope(x, y, 0);
    s[4] = (y0 * (t - x1) - y1 * (t - x0)) / (x0 - x1);
    return finite_or_raise(s[4]);
}

template <class T>
double interpolate(std::span<const T> x, std::span<const T> y, int n, double t,
                   AkimaCoefficients& s) {
    s.fill(0.0);
    if (n >= 1 &&
        (static_cast<std::size_t>(n) > x.size() || static_cast<std::size_t>(n) > y.size()))
        vb::raise(vb::kSubscriptOutOfRange);
    if (n < 3) return small_table(x.data(), y.data(), n, t, s);

    const int k = akima_detail::interval(x.data(), n, t);
    const akima_detail::Cubic c = akima_detail::cubic(x.data(), y.data(), n, k);
    const double d = t - static_cast<double>(x[k]);
    s[0] = c.y0;
    s[1] = c.p;
    s[2] = c.c2;
    s[3] = c.c3;
    s[4] = akima_detail::value(c, d);
    return finite_or_raise(s[4]);
}

}  // namespace

double akima_interpolate(std::span<const double> x, std::span<const double> y, int n, double t,
                         AkimaCoefficients& s) {
    return interpolate(x, y, n, t, s);
}

double akima_interpolate(std::span<const float> x, std::span<const float> y, int n, double t,
                         AkimaCoefficients& s) {
    return interpolate(x, y, n, t, s);
}

AkimaTable::AkimaTable(std::span<const double> x, std::span<const double> y, int n)
    : x_(x), y_(y), n_(n) {
    if (n >= 1 &&
        (static_cast<std::size_t>(n) > x.size() || static_cast<std::size_t>(n) > y.size()))
        vb::raise(vb::kSubscriptOutOfRange);
    if (n < 3) return;
    cubics_.resize(static_cast<std::size_t>(n - 1));
    const auto end = x.begin() + n;
    never_falling_ =
        std::adjacent_find(x.begin(), end, [](double a, double b) { return !(a <= b); }) == end;
}

double AkimaTable::operator()(double t) {
    if (n_ < 3) {
        AkimaCoefficients s{};
        return small_table(x_.data(), y_.data(), n_, t, s);
    }
    const int k = never_falling_ ? akima_detail::interval_from(x_.data(), n_, t, last_interval_)
                                 : akima_detail::interval(x_.data(), n_, t);
    last_interval_ = k;
    Cubic& slot = cubics_[static_cast<std::size_t>(k)];
    if (!slot.ready) {
        const akima_detail::Cubic c = akima_detail::cubic(x_.data(), y_.data(), n_, k);
        slot = Cubic{c.y0, c.p, c.c2, c.c3, true};
    }
    const double d = t - x_[static_cast<std::size_t>(k)];
    return finite_or_raise(akima_detail::value({slot.y0, slot.p, slot.c2, slot.c3}, d));
}

}  // namespace eval
