#pragma once
// Geometry of the log-log excitation plot: the decade ranges of the axes, the position of a
// value on an axis, the readout of the cursor line and the inductance of a point.
//
// The plot area spans x 90 ... 990 (900 units for the current axis) and y 36 ... 686; the curve
// maps the voltage range onto 654 units above y = 36.

#include <optional>
#include <span>

namespace eval {

inline constexpr double kPlotLeft = 90;
inline constexpr double kPlotBottom = 36;
inline constexpr double kCurrentSpan = 900;
inline constexpr double kGridVoltageSpan = 650;
inline constexpr double kCurveVoltageSpan = 654;
inline constexpr double kCursorStart = 340;

struct DecadeRange {
    double min = 0;
    double max = 0;
    double decades() const;  // log10(max / min)
};

// The decades that hold the values: min from 100 down while the smallest value lies below it,
// max from 0.01 up while the largest lies above it. Only the positive finite values count;
// nothing when there is none or the range collapses to one value (all values one power of ten).
std::optional<DecadeRange> decade_range(std::span<const float> values);

// Offset of a positive value from the start of its axis: span * log(v / min) / log(max / min).
double axis_offset(double value, const DecadeRange& range, double span);

// The integer step between decade lines: span / decades rounded half to even, at least 1.
int decade_step(const DecadeRange& range, double span);

struct CursorReadout {
    double volts = 0;
    double amps = 0;
};

// The voltage and current under the cursor at x (plot units): the current of the log axis
// there, and the voltage on the line through the first point (from the lowest up) whose current
// exceeds it and the point above that. Nothing when fewer than two points lie above the cursor
// current or those two have equal currents.
std::optional<CursorReadout> cursor_readout(std::span<const float> volts,
                                            std::span<const float> amps, int last,
                                            const DecadeRange& current_range, double x);

// Inductance of a point, 1.4142 U / (Ipeak w), rounded to five decimals as its table text
// shows it; 0 when the peak current is 0 or the result is not finite.
double point_inductance(float urms, float ipeak, double omega);

}  // namespace eval
