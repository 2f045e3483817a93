#include "eval/ascending_curve.h"

#include <cmath>
#include <cstddef>

namespace eval {

std::optional<AscendingCurve> ascending_curve(std::span<const float> x_column,
                                              std::span<const float> y_column, int last) {
    if (last < 0 || static_cast<std::size_t>(last) >= x_column.size() ||
        static_cast<std::size_t>(last) >= y_column.size())
        return std::nullopt;
    AscendingCurve c;
    c.x.reserve(static_cast<std::size_t>(last) + 1);
    c.y.reserve(static_cast<std::size_t>(last) + 1);
    for (int i = last; i >= 0; --i) {
        const double x = x_column[static_cast<std::size_t>(i)];
        const double y = y_column[static_cast<std::size_t>(i)];
        if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
        c.x.push_back(x);
        c.y.push_back(y);
    }
    return c;
}

AscendingCurve one_point_per(Abscissa abscissa, AscendingCurve curve) {
    const std::vector<double>& along = abscissa == Abscissa::x ? curve.x : curve.y;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < along.size(); ++i) {
        if (kept > 0 && along[i] == along[kept - 1]) continue;
        curve.x[kept] = curve.x[i];
        curve.y[kept] = curve.y[i];
        ++kept;
    }
    curve.x.resize(kept);
    curve.y.resize(kept);
    return curve;
}

}  // namespace eval
