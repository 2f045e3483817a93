/*
 * Computes the ZL range, axis ends, point places and tick labels of the linear error-curve plot,
 * and can reverse a curve in place.
 */
#include "curves/error_curve_plot.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "vb/vb.h"

namespace curves {

namespace {

bool holds_points(const eval::ErrorCurve& curve) {
    // last is an index, so 0 means one point.
    return curve.last >= 0 && static_cast<std::size_t>(curve.last) < curve.entries.size();
}

float as_single(double v) {
    // A ZL beyond the single range is held at its end rather than failing the view.
    constexpr double kMax = 3.4028234663852886e38;
    // Clamping comes before the cast, since converting a double outside the float range is
    // undefined.
    return static_cast<float>(std::clamp(v, -kMax, kMax));
}

}  // namespace

ZlRange zl_range(const eval::ErrorCurve& curve) {
    ZlRange r;
    if (!holds_points(curve)) return r;
    double largest = 0;
    double smallest = curve.entries[0].zl;
    for (std::size_t j = 0; j <= static_cast<std::size_t>(curve.last); ++j) {
        largest = std::max(largest, curve.entries[j].zl);
        smallest = std::min(smallest, curve.entries[j].zl);
    }
    r.largest = as_single(largest);
    r.smallest = as_single(smallest);
    return r;
}

double axis_end(double largest) {
    return std::trunc(largest + 1);
}

PlotPlace error_point_place(const eval::ErrorCurvePoint& p, double zl_axis_end, double m_axis_end) {
    // With axis ends 13 and 20, ZL 6.5 and M 10 land at (540, 365).
    return {90 + p.zl * 900 / zl_axis_end, 40 + p.m * 650 / m_axis_end};
}

void reverse_points(eval::ErrorCurve& curve) {
    if (!holds_points(curve)) return;
    // Entries after last keep their places.
    std::reverse(curve.entries.begin(), curve.entries.begin() + curve.last + 1);
}

std::string linear_tick_label(double end, int k) {
    // An axis ending at 13 is labelled 3.9 at k = 3.
    return vb::Format(end * k / 10, "#####0.0");
}

}  // namespace curves
