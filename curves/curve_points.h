#pragma once
// The curves that the cursor, the typed values and the quick-add window read, as ascending
// point tables for the interpolation, and the value of such a table at an argument.

#include <optional>
#include <span>
#include <vector>

#include "eval/error_curve.h"

namespace curves {

struct CurvePoints {
    std::vector<double> x;  // ascending
    std::vector<double> y;
};

// The excitation curve, lowest point first: (amps(last - i), volts(last - i)), i = 0 ... last.
// Empty when `last` is not inside both columns.
CurvePoints excitation_points(std::span<const float> amps, std::span<const float> volts, int last);

// The same points with the roles exchanged (voltage as abscissa).
CurvePoints swapped(const CurvePoints& points);

// An error curve's points 0 ... last as they stand, (ZL, M); `reversed` takes them from the
// last to the first, (M, ZL) when `by_m`.
CurvePoints error_curve_points(const eval::ErrorCurve& curve, bool by_m, bool reversed);

// The Akima value of the table at t; nothing when the table cannot be read there (no points,
// equal abscissae, a result that is not a finite number).
std::optional<double> curve_value_at(const CurvePoints& points, double t);

// The M of an error curve at ZL, read over its points 0 ... last as they stand (ZL ascending
// after a plot). Inside the curve's span of ZL the reading is held to the curve's range of M
// (where the interpolation swings past an end point's M, that point's M). Beyond the span,
// nothing when the value lies outside the curve's range of M as the readout shows it (three
// decimals): a reading beyond the ends of the curve, or one that a table of hardly changing ZL
// (voltage proportional to current, or a short curve) throws far off. Nothing too when the
// table cannot be read there.
std::optional<double> error_curve_multiple_at(const eval::ErrorCurve& curve, double zl);

}  // namespace curves
