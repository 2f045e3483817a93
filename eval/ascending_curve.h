#pragma once
// Two columns of the excitation curve, stored highest point first, turned into the ascending
// table that the interpolation reads: index 0 of the table is the last (lowest) point.

#include <optional>
#include <span>
#include <vector>

namespace eval {

struct AscendingCurve {
    std::vector<double> x;
    std::vector<double> y;

    int size() const { return static_cast<int>(x.size()); }
};

// Points last ... 0 of the columns as (x, y), lowest first. Nothing when `last` is negative or
// beyond either column, or a value is not a finite number.
std::optional<AscendingCurve> ascending_curve(std::span<const float> x_column,
                                              std::span<const float> y_column, int last);

// The curve with one point per abscissa: a point whose abscissa (the voltage y, or the current
// x) equals that of the point below it (a point measured twice, the source clipping at the top)
// is left out, the lower one kept. The interpolation cannot read a curve at two points of one
// abscissa, and the intervals around them would be lost to every reading of the curve.
enum class Abscissa { x, y };
AscendingCurve one_point_per(Abscissa abscissa, AscendingCurve curve);

}  // namespace eval
