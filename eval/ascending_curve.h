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

}  // namespace eval
