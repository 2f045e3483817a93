#pragma once
// The cursor line on Picture1 and its readout, shared by every curve plot of the excitation
// page (the excitation view of the CT evaluation and the error-curve views). The line is moved
// by taking it back off the picture, which uncovers exactly what it hid, never by redrawing
// the plot.

#include <cstdint>

#include "app/form1.h"
#include "curves/curve_points.h"

namespace curves::form1 {

inline constexpr vb::Color kCursorLine = vb::RGB(255, 92, 92);

// The line's lower end for the curve on show: 36 on the excitation curve, 40 on an error curve.
int cursor_base(const app::Form1& f);

// Places the cursor at x = 340 and draws its line.
void place_cursor(app::Form1& f, int base);

// Moves the line to `x` (also to its own place: drawn again there).
void move_cursor_line(app::Form1& f, std::int16_t x);

// The excitation curve as the cursor reads it, lowest point first: Ipeak under "60044-6",
// else Irms, over Urms.
CurvePoints excitation_curve_points(const app::Form1& f);

// The error curve on show (plot type 2 or 3) and its largest ZL.
const eval::ErrorCurve& shown_error_curve(const app::Form1& f);
float shown_zl_max(const app::Form1& f);
float shown_zl_min(const app::Form1& f);

// Writes the readout for the cursor's place (after a step or a mouse move): Text8 first, then
// Text9, in the formats of the curve on show.
void write_cursor_readout(app::Form1& f);

// Moves the cursor to the place of a value of the curve's X axis (current or ZL); a value
// without a place leaves it where it is.
void move_cursor_to_value(app::Form1& f, double x_value);

}  // namespace curves::form1
