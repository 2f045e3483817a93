// Values typed into the readout boxes: a Y in Text8 gives the X of the curve, an X in Text9 the
// Y; the cursor moves to the place of the X. The program's own writes (cursor_busy 1) are not
// converted.

#include <algorithm>
#include <cstddef>

#include "curves/error_curve_plot.h"
#include "curves/form1_curve_cursor.h"
#include "curves/number_entry.h"
#include "vb/vb.h"

namespace app {

namespace {

using curves::form1::move_cursor_to_value;

// The handlers leave early when uin is 0; the clamp keeps any other count inside the arrays.
std::size_t last_point(const Form1& f) {
    return static_cast<std::size_t>(std::clamp<int>(f.uin, 0, Form1::kCurvePoints - 1));
}

// The typed text, checked; false when the check already handled the box (characters removed,
// boxes emptied) and nothing is to be converted.
enum class Entry { handled, malformed, empty, number };

// value is set only when the result is number. A bad character at place 0 leaves nothing worth
// keeping, so both boxes are emptied; further on, the box keeps the text before it and the other
// box is left alone.
Entry check_box(forms::TextBox& box, forms::TextBox& other, double& value) {
    const curves::NumberEntry e = curves::check_number_entry(box.Text());
    if (e.bad_at) {
        if (*e.bad_at == 0) {
            box.set_Text("");
            other.set_Text("");
        } else {
            box.set_Text(curves::before_bad_character(e));
        }
        return Entry::handled;
    }
    if (e.malformed) return Entry::malformed;
    if (!e.value) return Entry::empty;  // also blanks only, or beyond the single range
    value = *e.value;
    return Entry::number;
}

// Relies on point 0 being the top of the curve and the last point its bottom. Above the top both
// boxes are set to point 0 and the cursor goes there; below the bottom Text9 is emptied and the
// cursor stays.
void convert_volts(Form1& f, double volts) {
    const curves::CurveViewState& v = f.curve_view;
    const std::size_t last = last_point(f);
    if (static_cast<float>(volts) > f.exc_urms[0]) {
        f.Text9.set_Text(vb::Format(v.plot_amps[0], "###0.00000"));
        f.Text8.set_Text(vb::Format(f.exc_urms[0], "###000.00"));
        move_cursor_to_value(f, v.plot_amps[0]);
    } else if (volts < v.plot_volts[last]) {
        f.Text9.set_Text("");
    } else {
        // With the axes swapped the voltage becomes the X, so the lookup that otherwise reads
        // volts at a current reads the current at a voltage.
        const auto amps = curves::curve_value_at(
            curves::swapped(curves::form1::excitation_curve_points(f)), volts);
        f.Text9.set_Text(amps ? vb::Format(*amps, "###0.00000") : "");
        if (amps) move_cursor_to_value(f, *amps);
    }
}

void convert_multiple(Form1& f, double m) {
    // Here x holds M and y holds ZL, so a typed M can be looked up directly.
    const curves::CurvePoints by_m =
        curves::error_curve_points(curves::form1::shown_error_curve(f), true, true);
    // Without points there is no largest or smallest M to dereference, and both boxes stay as they
    // are.
    if (by_m.x.empty()) return;
    // Ascending M: the largest is the last point.
    const auto top = std::max_element(by_m.x.begin(), by_m.x.end());
    const auto bottom = std::min_element(by_m.x.begin(), by_m.x.end());
    if (m > *top) {
        // The position of the largest M in x is also the index of its ZL in y.
        const double zl = by_m.y[static_cast<std::size_t>(top - by_m.x.begin())];
        f.Text8.set_Text(vb::Format(*top, "#0.000"));
        f.Text9.set_Text(vb::Format(zl, "#0.000"));
        move_cursor_to_value(f, zl);
    } else if (m < *bottom) {
        f.Text9.set_Text("");
    } else {
        const auto zl = curves::curve_value_at(by_m, m);
        f.Text9.set_Text(zl ? vb::Format(*zl, "####0.000") : "");
        if (zl) move_cursor_to_value(f, *zl);
    }
}

// Unlike a voltage below the curve, a current outside it still moves the cursor, to the nearer
// end. On a curve from 0.01 to 5, a typed 8 becomes 5 in Text9 with its voltage in Text8; a typed
// 0.001 puts the cursor at 0.01 and empties Text8, while Text9 keeps the entry.
void convert_amps(Form1& f, double amps) {
    const curves::CurveViewState& v = f.curve_view;
    const std::size_t last = last_point(f);
    if (amps > v.plot_amps[0]) {
        amps = v.plot_amps[0];
        f.Text8.set_Text(vb::Format(v.plot_volts[0], "###0.00000"));
        f.Text9.set_Text(vb::Format(amps, "###000.00"));
    } else if (amps < v.plot_amps[last]) {
        amps = v.plot_amps[last];
        f.Text8.set_Text("");
    } else {
        const auto volts = curves::curve_value_at(curves::form1::excitation_curve_points(f), amps);
        f.Text8.set_Text(volts ? vb::Format(*volts, "###0.00000") : "");
    }
    move_cursor_to_value(f, amps);
}

void convert_zl(Form1& f, double zl) {
    const float zl_max = curves::form1::shown_zl_max(f);
    const float zl_min = curves::form1::shown_zl_min(f);
    // Compared in single precision like the limit itself. As a double, 0.7 is greater than the
    // float 0.7 (about 0.69999999), so without the cast the largest ZL typed in exactly could
    // count as too large.
    if (static_cast<float>(zl) > zl_max) {
        zl = zl_max;
        f.Text9.set_Text(vb::Format(zl_max, "#0.000"));
    }
    // A value cut down to zl_max above passes this test and gets its M. Below zl_min there is no M
    // to show, and only the cursor goes to the lower end.
    if (static_cast<float>(zl) >= zl_min) {
        const auto m = curves::error_curve_multiple_at(curves::form1::shown_error_curve(f), zl);
        f.Text8.set_Text(m ? vb::Format(*m, "###0.000") : "");
    } else {
        zl = zl_min;
        f.Text8.set_Text("");
    }
    move_cursor_to_value(f, zl);
}

}  // namespace

void Form1::Text8_Change() {
    curves::CurveViewState& v = curve_view;
    if (uin == 0 || v.cursor_busy == 1) return;
    // The conversions write into both boxes, which raises Change again; with this at 1 those
    // nested calls return at once. Every case ends in a break, so the 0 after the switch is always
    // reached.
    v.cursor_busy = 1;
    double value = 0;
    switch (check_box(Text8, Text9, value)) {
        case Entry::handled:
        case Entry::malformed:
            break;
        case Entry::empty:
            Text9.set_Text("");
            break;
        case Entry::number:
            if (v.plot_type == 1) convert_volts(*this, value);
            if (v.plot_type == 2 || v.plot_type == 3) convert_multiple(*this, value);
            break;
    }
    v.cursor_busy = 0;
}

void Form1::Text9_Change() {
    curves::CurveViewState& v = curve_view;
    if (uin == 0 || v.cursor_busy == 1) return;
    v.cursor_busy = 1;
    double value = 0;
    switch (check_box(Text9, Text8, value)) {
        case Entry::handled:
            break;
        // Here both boxes are emptied, whereas Text8_Change leaves them untouched for a malformed
        // entry.
        case Entry::malformed:
            Text9.set_Text("");
            Text8.set_Text("");
            break;
        case Entry::empty:
            Text8.set_Text("");
            break;
        case Entry::number:
            if (v.plot_type == 1) convert_amps(*this, value);
            if (v.plot_type == 2 || v.plot_type == 3) convert_zl(*this, value);
            break;
    }
    v.cursor_busy = 0;
}

}  // namespace app
