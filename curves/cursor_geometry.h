#pragma once
// Where the curve cursor stands and what it reads: the plot area spans x 90 ... 990 (900 units)
// of the 1000-unit picture. On the excitation curve x maps to a current on a logarithmic axis
// between two powers of ten, on an error curve to ZL on a linear axis from 0 to F.
//
// Positions are whole units, the nearest one to the exact place (a half goes to the even
// neighbour). A place that no 16-bit position can hold has none.

#include <cstdint>
#include <optional>

namespace curves {

inline constexpr double kPlotLeft = 90;
inline constexpr double kPlotWidth = 900;
inline constexpr std::int16_t kCursorStart = 340;
inline constexpr int kCursorTop = 685;  // the line runs from its base up to here
inline constexpr int kExcitationBase = 36;
inline constexpr int kErrorCurveBase = 40;
inline constexpr int kCursorStep = 3;
// On an error curve the buttons run over the whole plot width, whatever the curve's extent.
inline constexpr std::int16_t kErrorCurveRightLimit = 985;
inline constexpr std::int16_t kErrorCurveLeftLimit = 91;

// Current at x on the log axis: i_min * (i_max / i_min) ^ ((x - 90) / 900).
double log_axis_current(double x, double i_min, double i_max);
// Position of a current: CInt(900 ln|I / i_min| / ln|i_max / i_min| + 90).
std::optional<std::int16_t> log_axis_x(double amps, double i_min, double i_max);

// ZL at x on the linear axis: F (x - 90) / 900.
double linear_axis_zl(double x, double axis_end);
// Position of a ZL: CInt(ZL 900 / F + 90).
std::optional<std::int16_t> linear_axis_x(double zl, double axis_end);

// The range a cursor step may reach: a step right is taken when the new x is not above
// `right`, a step left when it is not below `left`; each is compared with its own limit only.
struct StepLimits {
    double left = 0;
    double right = 0;
};
StepLimits excitation_step_limits(double x_min_offset, double x_max_offset);
StepLimits error_curve_step_limits();

// The cursor's x after one step of `direction` (-1 left, +1 right): moved by 3 units, or
// unchanged when the step would pass its limit.
std::int16_t step_cursor(std::int16_t x, int direction, const StepLimits& limits);

// The x of the cursor that follows the mouse on the excitation curve: the mouse x, held within
// the curve's points (first against the highest, then against the lowest).
std::optional<std::int16_t> tracked_cursor_x(double mouse_x, double x_min_offset,
                                             double x_max_offset);

// Auto-repeat of a held cursor button. The tick count after one more tick (it stops counting
// at the 16-bit limit), and the timer interval from that count on: 50 ms once it reaches 5,
// 25 ms at 10, 5 ms at 15; nothing at the other counts (the interval stays).
std::int16_t next_tick_count(std::int16_t ticks);
std::optional<int> repeat_interval_at(std::int16_t ticks);
inline constexpr int kFirstRepeatMs = 100;

}  // namespace curves
