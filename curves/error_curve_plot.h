#pragma once
// The linear plot of an error curve: ZL (ohm) across, M up, in the plot area x 90 ... 990,
// y 40 ... 690. Each axis runs from 0 to the whole part of its largest value plus one.

#include <string>

#include "eval/error_curve.h"

namespace curves {

// The largest and smallest ZL of the curve's points 0 ... last, as singles: the largest starts
// at 0 and the smallest at ZL(0).
struct ZlRange {
    float largest = 0;
    float smallest = 0;
};
ZlRange zl_range(const eval::ErrorCurve& curve);

// The end of an axis whose largest value is `largest`: the whole part of largest + 1,
// truncated towards zero (12.7 gives 13, 12.0 also 13).
double axis_end(double largest);

struct PlotPlace {
    double x = 0;
    double y = 0;
};
// Where point (m, zl) lies: x = 90 + ZL 900 / ZLax, y = 40 + M 650 / Max.
PlotPlace error_point_place(const eval::ErrorCurvePoint& p, double zl_axis_end, double m_axis_end);

// The curve's points 0 ... last in reverse order (the highest M first).
void reverse_points(eval::ErrorCurve& curve);

// The label of grid line k (0 ... 10) of an axis ending at `end`.
std::string linear_tick_label(double end, int k);

}  // namespace curves
