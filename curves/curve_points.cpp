#include "curves/curve_points.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "eval/akima.h"
#include "vb/vb.h"

namespace curves {

CurvePoints excitation_points(std::span<const float> amps, std::span<const float> volts, int last) {
    CurvePoints p;
    if (last < 0 || static_cast<std::size_t>(last) >= amps.size() ||
        static_cast<std::size_t>(last) >= volts.size())
        return p;
    for (int i = 0; i <= last; ++i) {
        const auto at = static_cast<std::size_t>(last - i);
        p.x.push_back(amps[at]);
        p.y.push_back(volts[at]);
    }
    return p;
}

CurvePoints swapped(const CurvePoints& points) {
    return {points.y, points.x};
}

CurvePoints error_curve_points(const eval::ErrorCurve& curve, bool by_m, bool reversed) {
    CurvePoints p;
    const auto count = static_cast<std::size_t>(curve.last) + 1;
    if (curve.last < 0 || count > curve.entries.size()) return p;
    for (std::size_t k = 0; k < count; ++k) {
        const eval::ErrorCurvePoint& e = curve.entries[reversed ? count - 1 - k : k];
        p.x.push_back(by_m ? e.m : e.zl);
        p.y.push_back(by_m ? e.zl : e.m);
    }
    return p;
}

std::optional<double> curve_value_at(const CurvePoints& points, double t) {
    if (points.x.empty() || points.x.size() != points.y.size() || !std::isfinite(t))
        return std::nullopt;
    eval::AkimaCoefficients s{};
    try {
        const double v =
            eval::akima_interpolate(points.x, points.y, static_cast<int>(points.x.size()), t, s);
        if (!std::isfinite(v)) return std::nullopt;
        return v;
    } catch (const vb::RuntimeError&) {
        return std::nullopt;
    }
}

std::optional<double> error_curve_multiple_at(const eval::ErrorCurve& curve, double zl) {
    const CurvePoints points = error_curve_points(curve, false, false);
    const std::optional<double> m = curve_value_at(points, zl);
    if (!m) return std::nullopt;
    const auto [lowest, highest] = std::minmax_element(points.y.begin(), points.y.end());
    const auto [first_zl, last_zl] = std::minmax_element(points.x.begin(), points.x.end());
    // Between two measured points the interpolation may swing a little past an end point's M
    // (below the last point's M just before it): inside the curve's ZL the reading is held to
    // the curve's own range of M, so the end point's M is shown there.
    if (zl >= *first_zl && zl <= *last_zl) return std::clamp(*m, *lowest, *highest);
    // Beyond the curve's ZL only a reading within its range of M as the box shows it (three
    // decimals): a ZL held at the curve's largest value, a single, reads the end point's M give
    // or take its rounding.
    constexpr double kHalfShownDigit = 0.0005;
    if (*m < *lowest - kHalfShownDigit || *m > *highest + kHalfShownDigit) return std::nullopt;
    return m;
}

}  // namespace curves
