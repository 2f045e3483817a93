// The cursor moved by its buttons (with auto-repeat while held) and by the mouse.

#include "curves/cursor_geometry.h"
#include "curves/form1_curve_cursor.h"

namespace app {

namespace {

void start_repeat(Form1& f, forms::IntervalTimer& timer) {
    if (f.uin == 0) return;
    f.curve_view.cursor_ticks = 0;
    timer.set_Interval(curves::kFirstRepeatMs);
    timer.set_Enabled(true);
}

void stop_repeat(Form1& f, forms::IntervalTimer& timer) {
    timer.set_Enabled(false);
    f.curve_view.cursor_ticks = 0;
}

// One step of the cursor and its readout, then the auto-repeat count and stage.
void repeat_tick(Form1& f, forms::IntervalTimer& timer, int direction) {
    curves::CurveViewState& v = f.curve_view;
    v.cursor_busy = 1;
    if (v.plot_type == 1 || v.plot_type == 2 || v.plot_type == 3) {
        const curves::StepLimits limits =
            v.plot_type == 1 ? curves::excitation_step_limits(v.cursor_x_min, v.cursor_x_max)
                             : curves::error_curve_step_limits();
        curves::form1::move_cursor_line(f, curves::step_cursor(v.cursor_x, direction, limits));
        curves::form1::write_cursor_readout(f);
    }
    v.cursor_busy = 0;
    v.cursor_ticks = curves::next_tick_count(v.cursor_ticks);
    if (const std::optional<int> interval = curves::repeat_interval_at(v.cursor_ticks)) {
        timer.set_Interval(*interval);
    }
}

}  // namespace

void Form1::Command7_MouseDown(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {
    start_repeat(*this, Timer2);
}

void Form1::Command7_MouseUp(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {
    stop_repeat(*this, Timer2);
}

void Form1::Command8_MouseDown(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {
    start_repeat(*this, Timer1);
}

void Form1::Command8_MouseUp(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {
    stop_repeat(*this, Timer1);
}

void Form1::Timer1_Timer() {
    repeat_tick(*this, Timer1, +1);
}

void Form1::Timer2_Timer() {
    repeat_tick(*this, Timer2, -1);
}

void Form1::Picture1_MouseUp(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {
    curves::CurveViewState& v = curve_view;
    v.cursor_tracking = v.cursor_tracking == 1 ? 0 : 1;
}

// The readout is written without the guard: each box's conversion runs as after an entry, so
// the cursor ends at the place of the written current.
void Form1::Picture1_MouseMove(int /*button*/, int /*shift*/, double x, double /*y*/) {
    const curves::CurveViewState& v = curve_view;
    if (v.plot_type != 1 || v.cursor_tracking != 1) return;
    const std::optional<std::int16_t> to =
        curves::tracked_cursor_x(x, v.cursor_x_min, v.cursor_x_max);
    if (!to) return;
    curves::form1::move_cursor_line(*this, *to);
    curves::form1::write_cursor_readout(*this);
}

}  // namespace app
