/*
 * Converts between cursor positions and axis values, logarithmic for current and linear for ZL,
 * and keeps button steps and mouse tracking within their limits. Every computed position goes
 * through whole_position, which yields nothing for a place that cannot be held.
 */
#include "curves/cursor_geometry.h"

#include <cmath>
#include <limits>

#include "vb/vb.h"

namespace curves {

namespace {

std::optional<std::int16_t> whole_position(double x) {
    // CInt's own range (a half below the first and above the last 16-bit value still rounds in).
    if (!std::isfinite(x) || x < -32768.5 || x >= 32767.5) return std::nullopt;
    // Halves go to the even neighbour: -32768.5 becomes -32768 and fits, while 32767.5 would
    // become 32768, hence the stricter upper test.
    return vb::CInt(x);
}

}  // namespace

double log_axis_current(double x, double i_min, double i_max) {
    // With an axis from 0.001 to 10, x = 315 is a quarter of the way: 0.001 * 10000 ^ 0.25 = 0.01.
    return i_min * std::pow(i_max / i_min, (x - kPlotLeft) / kPlotWidth);
}

std::optional<std::int16_t> log_axis_x(double amps, double i_min, double i_max) {
    // A current of 0 has an infinite logarithm and so gets no position.
    return whole_position(kPlotWidth * std::log(std::fabs(amps / i_min)) /
                              std::log(std::fabs(i_max / i_min)) +
                          kPlotLeft);
}

double linear_axis_zl(double x, double axis_end) {
    return axis_end * (x - kPlotLeft) / kPlotWidth;
}

std::optional<std::int16_t> linear_axis_x(double zl, double axis_end) {
    return whole_position(zl * kPlotWidth / axis_end + kPlotLeft);
}

StepLimits excitation_step_limits(double x_min_offset, double x_max_offset) {
    return {kPlotLeft + x_min_offset, kPlotLeft + x_max_offset};
}

StepLimits error_curve_step_limits() {
    return {kErrorCurveLeftLimit, kErrorCurveRightLimit};
}

std::int16_t step_cursor(std::int16_t x, int direction, const StepLimits& limits) {
    const int next = x + (direction < 0 ? -kCursorStep : kCursorStep);
    const bool within = direction < 0 ? next >= limits.left : next <= limits.right;
    // A step is refused, not shortened: from 984 with a right limit of 985 the cursor stays at
    // 984.
    return within ? static_cast<std::int16_t>(next) : x;
}

std::optional<std::int16_t> tracked_cursor_x(double mouse_x, double x_min_offset,
                                             double x_max_offset) {
    std::optional<std::int16_t> x = whole_position(mouse_x);
    if (!x) return std::nullopt;
    if (kPlotLeft + x_max_offset < *x) x = whole_position(kPlotLeft + x_max_offset);
    // The lower limit is applied last, so it wins if the two cross.
    if (x && kPlotLeft + x_min_offset > *x) x = whole_position(kPlotLeft + x_min_offset);
    return x;
}

std::int16_t next_tick_count(std::int16_t ticks) {
    // Holding at the maximum keeps a long press from wrapping round and passing the interval
    // thresholds again.
    return ticks < std::numeric_limits<std::int16_t>::max() ? static_cast<std::int16_t>(ticks + 1)
                                                            : ticks;
}

std::optional<int> repeat_interval_at(std::int16_t ticks) {
    switch (ticks) {
        case 5:
            return 50;
        case 10:
            return 25;
        case 15:
            return 5;
        default:
            return std::nullopt;
    }
}

}  // namespace curves
