// The cursor line and the readout at its place.

#include <algorithm>
#include <cstddef>

#include "curves/cursor_geometry.h"
#include "curves/error_curve_plot.h"
#include "curves/form1_curve_cursor.h"
#include "vb/vb.h"

namespace curves::form1 {

namespace {

// The handle of the drawn line is kept in cursor_line, because move_cursor_line needs it to take
// exactly this line back.
void draw_line(app::Form1& f, int base) {
    CurveViewState& v = f.curve_view;
    v.cursor_line = f.Picture1.RemovableLine(v.cursor_x, base, v.cursor_x, kCursorTop, kCursorLine);
}

// uin is clamped to the curve arrays, so the result is a usable index: 0 for a uin of 0 or less,
// at most kCurvePoints - 1.
int last_point(const app::Form1& f) {
    return std::clamp<int>(f.uin, 0, app::Form1::kCurvePoints - 1);
}

}  // namespace

int cursor_base(const app::Form1& f) {
    return f.curve_view.plot_type == 1 ? kExcitationBase : kErrorCurveBase;
}

// Draws without taking an earlier line back, so it suits a plot that was just cleared; a cursor
// already on show is moved with move_cursor_line.
void place_cursor(app::Form1& f, int base) {
    f.curve_view.cursor_x = kCursorStart;
    draw_line(f, base);
}

// Taking the old line back uncovers exactly the strip it hid and leaves nothing behind, so a
// step costs the same however long the cursor has been moving.
void move_cursor_line(app::Form1& f, std::int16_t x) {
    CurveViewState& v = f.curve_view;
    // This has to come before draw_line, which overwrites the handle of the old line.
    f.Picture1.TakeBack(v.cursor_line);
    v.cursor_x = x;
    draw_line(f, cursor_base(f));
}

CurvePoints excitation_curve_points(const app::Form1& f) {
    const bool peak = f.ct_params[app::ct::standard] == "60044-6";
    return excitation_points(peak ? f.exc_ipeak : f.exc_irms, f.exc_urms, last_point(f));
}

const eval::ErrorCurve& shown_error_curve(const app::Form1& f) {
    return f.curve_view.plot_type == 3 ? f.ct_results.curve5 : f.ct_results.curve10;
}

// Uses the same plot_type test as shown_error_curve, so the limits and the curve belong together:
// 3 is the 5 % curve, anything else the 10 % curve.
float shown_zl_max(const app::Form1& f) {
    const CurveViewState& v = f.curve_view;
    return v.plot_type == 3 ? v.curve5_zl_max : v.curve10_zl_max;
}

float shown_zl_min(const app::Form1& f) {
    const CurveViewState& v = f.curve_view;
    return v.plot_type == 3 ? v.curve5_zl_min : v.curve10_zl_min;
}

void write_cursor_readout(app::Form1& f) {
    const CurveViewState& v = f.curve_view;
    if (v.plot_type == 1) {
        // The axis value comes from the cursor's place, then the curve is read at that value.
        // Where the curve gives none, Text8 is emptied while Text9 still shows the axis value.
        const double amps = log_axis_current(v.cursor_x, v.axis_i_min, v.axis_i_max);
        const std::optional<double> volts = curve_value_at(excitation_curve_points(f), amps);
        f.Text8.set_Text(volts ? vb::Format(*volts, "###0.00000") : "");
        f.Text9.set_Text(vb::Format(amps, "####0.00000"));
    } else if (v.plot_type == 2 || v.plot_type == 3) {
        const double zl = linear_axis_zl(v.cursor_x, axis_end(shown_zl_max(f)));
        const std::optional<double> m = error_curve_multiple_at(shown_error_curve(f), zl);
        f.Text8.set_Text(m ? vb::Format(*m, "####0.000") : "");
        f.Text9.set_Text(vb::Format(zl, "####0.000"));
    }
}

// The reverse of the readout, with the same axis ends. A value that has no place on the axis
// leaves the cursor where it is.
void move_cursor_to_value(app::Form1& f, double x_value) {
    const CurveViewState& v = f.curve_view;
    const std::optional<std::int16_t> x = v.plot_type == 1
                                              ? log_axis_x(x_value, v.axis_i_min, v.axis_i_max)
                                              : linear_axis_x(x_value, axis_end(shown_zl_max(f)));
    if (x) move_cursor_line(f, *x);
}

}  // namespace curves::form1
