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

}  // namespace eval
