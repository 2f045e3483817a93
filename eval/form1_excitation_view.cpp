// The excitation page's view of the curve: the data table in MSFlexGrid3 or the log-log plot on
// Picture1 with its grid, labels, cursor line and readout, and the knee marker.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "curves/add_caption.h"
#include "curves/cursor_geometry.h"
#include "curves/form1_curve_cursor.h"
#include "curves/form1_curve_frame.h"
#include "eval/ct_parameters.h"
#include "eval/excitation_plot.h"
#include "eval/form1_evaluation_steps.h"
#include "vb/vb.h"

namespace eval::form1 {

namespace {

constexpr vb::Color kPlotBack = 0xFFFFC0;
constexpr vb::Color kDecadeLine = vb::RGB(23, 145, 232);
constexpr vb::Color kMinorLine = vb::RGB(0, 238, 238);
constexpr vb::Color kFrameLine = vb::RGB(0, 125, 141);
constexpr vb::Color kCurveLine = vb::RGB(23, 0, 232);
constexpr vb::Color kPointDot = vb::RGB(94, 158, 217);
constexpr vb::Color kKneeMark = vb::RGB(255, 46, 46);

// The last point index that the arrays hold (uin may claim more than was stored).
int last_point(const app::Form1& f) {
    // uin is the index of the last point, not a count: uin = 10 means eleven points, 0 to 10.
    // Loops over the curve therefore run up to and including this value.
    return std::min<int>(f.uin, app::Form1::kCurvePoints - 1);
}

void show_cursor_controls(app::Form1& f, bool visible) {
    forms::Control* const controls[] = {&f.Text8,     &f.Text9,     &f.Command7,  &f.Command8,
                                        &f.Command28, &f.Command31, &f.Label8[0], &f.Label8[1]};
    for (forms::Control* c : controls) c->set_Visible(visible);
}

// Fills the grid from the measured arrays, not from the plot arrays, which only show_plot fills.
// Measured points start at row 1 and the operator's own points at row 37.
void show_table(app::Form1& f) {
    const curves::CurveViewState& v = f.curve_view;
    forms::Grid& g = f.MSFlexGrid3;
    f.Picture1.set_BackColor(vb::vbButtonFace);
    g.set_ColWidth(0, 650);
    // Clear comes before the headers and row numbers, which it would otherwise wipe. It also
    // removes the rows of a longer earlier curve.
    g.Clear();
    for (int c = 1; c <= 5; ++c) g.set_ColWidth(c, 1358);
    for (int r = 0; r <= 35; ++r) g.set_RowHeight(r, 360);
    for (int r = 1; r <= 49; ++r) g.set_TextMatrix(r, 0, std::to_string(r));
    const char* headers[] = {"Urms(V)", "Irms(A)", "Ipeak(A)", "ψr(Wb)", "L(H)"};
    for (int c = 1; c <= 5; ++c) g.set_TextMatrix(0, c, headers[c - 1]);
    show_cursor_controls(f, false);
    f.Command1.set_Caption("励磁曲线");
    f.Frame1.set_Caption("励磁数据");
    g.set_Visible(true);

    const double run_f = measured_frequency(f);
    for (int i = 0; i <= last_point(f); ++i) {
        const auto at = static_cast<std::size_t>(i);
        const int row = i + 1;
        g.set_TextMatrix(row, 1, vb::Format(f.exc_urms[at], "#####0.000"));
        g.set_TextMatrix(row, 2, vb::Format(f.exc_irms[at], "###0.00000"));
        g.set_TextMatrix(row, 3, vb::Format(f.exc_ipeak[at], "###0.00000"));
        g.set_TextMatrix(row, 4, vb::Format(f.exc_remanence[at], "###0.00000"));
        // A point without a peak current (or a frequency of 0) has no inductance: empty cell.
        const double l = 1.4142 * f.exc_urms[at] / (f.exc_ipeak[at] * (run_f * 6.28318));
        // L is the peak voltage over the peak current times omega: 100 V rms with 0.1 A peak at 50
        // Hz gives 141.42 / (0.1 * 314.159), about 4.5015 H.
        g.set_TextMatrix(row, 5, std::isfinite(l) ? vb::Format(l, "###0.00000") : "");
    }
    const std::string_view standard = f.ct_params[app::ct::standard];
    // The operator's currents go under Irms for these two standards and under Ipeak for any other.
    const int amps_column = standard != "61869-2" && standard != "60044-1" ? 3 : 2;
    // The count is held to the size of the array, and the loop also stops at the last grid row, so
    // neither is overrun.
    const int users = std::clamp<int>(v.user_count, 0, static_cast<int>(v.user_volts.size()));
    for (int k = 0; k < users && 37 + k < g.Rows(); ++k) {
        g.set_TextMatrix(37 + k, 1, vb::Format(v.user_volts[std::size_t(k)], "#####0.000"));
        g.set_TextMatrix(37 + k, amps_column,
                         vb::Format(v.user_amps[std::size_t(k)], "###0.00000"));
    }
}

struct PlotRanges {
    DecadeRange amps, volts;
};

// Reads the plot arrays, so show_plot must have filled them for the present curve. Both axes need
// a range; if either has none, nothing can be placed. The span length is the last index plus one.
std::optional<PlotRanges> plot_ranges(const app::Form1& f) {
    const curves::CurveViewState& v = f.curve_view;
    const auto n = static_cast<std::size_t>(last_point(f)) + 1;
    const auto amps = decade_range(std::span<const float>(v.plot_amps).first(n));
    const auto volts = decade_range(std::span<const float>(v.plot_volts).first(n));
    if (!amps || !volts) return std::nullopt;
    return PlotRanges{*amps, *volts};
}

using curves::form1::PlotLabels;

// The places of 2 to 9 within a decade, worked out once for the thousands of grid dashes.
struct MinorSteps {
    // Indexed by the digit itself, so entries 0 and 1 stay unused.
    std::array<double, 10> log10{};
    MinorSteps() {
        for (int n = 2; n <= 9; ++n) log10[static_cast<std::size_t>(n)] = std::log10(n);
    }
};

void draw_grid(forms::PictureBox& p, const PlotRanges& r) {
    static const MinorSteps minor;
    const double px = kCurrentSpan / r.amps.decades();
    // label_grid steps by the same decade_step from the same start, which keeps each label at its
    // line. Change the step or the start in both places.
    const int step_x = decade_step(r.amps, kCurrentSpan);
    for (int x = 90; x <= 1000; x += step_x) {
        for (int y = 36; y <= 690; y += 8) {
            // The dashes are drawn by hand: 4 units of line, then 4 of gap, for a step of 8.
            p.Line(x, y, x, y + 4, kDecadeLine);
            for (int n = 2; n <= 9; ++n) {
                // Logarithmic spacing within the decade: with px = 300 the line for 2 lies 90.3
                // units right of the decade line and the line for 5 lies 209.7.
                const double xm = x + px * minor.log10[static_cast<std::size_t>(n)];
                p.Line(xm, y, xm, y + 4, kMinorLine);
            }
        }
    }
    const double py = kGridVoltageSpan / r.volts.decades();
    const int step_y = decade_step(r.volts, kGridVoltageSpan);
    for (int y = 36; y <= 712; y += step_y) {
        for (int x = 90; x <= 990; x += 8) {
            p.Line(x, y, x + 4, y, kDecadeLine);
            for (int n = 2; n <= 9; ++n) {
                const double ym = y + py * minor.log10[static_cast<std::size_t>(n)];
                p.Line(x, ym, x + 4, ym, kMinorLine);
            }
        }
    }
}

// The decade labels, over the grid and the frame; the voltage labels go first, so that a
// current label that would come near the lowest of them moves to the right, along its axis.
void label_grid(PlotLabels& labels, const PlotRanges& r) {
    const int step_y = decade_step(r.volts, kGridVoltageSpan);
    // Counts up from the lower end of the range, ten times per grid line: a minimum of 0.1 gives
    // 0.1, 1.0, 10.0 and so on.
    double decade = r.volts.min;
    for (int y = 36; y <= 712; y += step_y, decade *= 10) {
        labels.print(12, y + 15, vb::Format(decade, "#####0.0##"), PlotLabels::Away::up);
    }
    const int step_x = decade_step(r.amps, kCurrentSpan);
    decade = r.amps.min;
    for (int x = 90; x <= 1000; x += step_x, decade *= 10) {
        labels.print(x - 38, 28, vb::Format(decade, "##0.0#####"), PlotLabels::Away::right);
    }
}

void draw_frame(forms::PictureBox& p) {
    p.set_DrawWidth(2);
    for (const int x : {90, 990}) {
        for (int y = 36; y <= 684; y += 8) p.Line(x, y, x, y + 4, kFrameLine);
    }
    for (const int y : {36, 686}) {
        for (int x = 90; x <= 986; x += 8) p.Line(x, y, x + 4, y, kFrameLine);
    }
}

struct PlotPoint {
    double x, y;
    bool placed;  // a point with a zero or negative value has no place on the log axes
};

// Gives offsets from the plot's lower left corner, so callers add kPlotLeft and kPlotBottom to
// draw. The test comes first because zero and negative values have no logarithm; a value that is
// not a number fails it too.
PlotPoint place(const curves::CurveViewState& v, const PlotRanges& r, int i) {
    const auto at = static_cast<std::size_t>(i);
    const bool placed = v.plot_amps[at] > 0 && v.plot_volts[at] > 0 &&
                        std::isfinite(v.plot_amps[at]) && std::isfinite(v.plot_volts[at]);
    if (!placed) return {0, 0, false};
    return {axis_offset(v.plot_amps[at], r.amps, kCurrentSpan),
            axis_offset(v.plot_volts[at], r.volts, kCurveVoltageSpan), true};
}

void draw_curve(app::Form1& f, const PlotRanges& r, PlotLabels& labels) {
    forms::PictureBox& p = f.Picture1;
    const curves::CurveViewState& v = f.curve_view;
    p.set_DrawWidth(3);
    for (int i = 1; i <= last_point(f); ++i) {
        const PlotPoint a = place(v, r, i);
        const PlotPoint b = place(v, r, i - 1);
        // One point without a place drops both segments that touch it and leaves a gap in the
        // curve.
        if (!a.placed || !b.placed) continue;
        p.Line(a.x + kPlotLeft, a.y + kPlotBottom, b.x + kPlotLeft, b.y + kPlotBottom, kCurveLine);
        // PSet draws a dot as wide as DrawWidth, so the width goes up for the dot and back to 3
        // before the next segment.
        p.set_DrawWidth(6);
        p.PSet(b.x + kPlotLeft, b.y + kPlotBottom, kPointDot);
        p.set_DrawWidth(3);
    }
    // draw_grid sets no width of its own; leaving 1 here keeps the grid of the next drawing thin.
    p.set_DrawWidth(1);
    const std::string_view standard = f.ct_params[app::ct::standard];
    if (standard == "61869-2" || standard == "60044-1") {
        labels.print(907, 60, "Irms (A)", PlotLabels::Away::up);
    }
    if (standard == "60044-6") labels.print(907, 60, "Ipeak(A)", PlotLabels::Away::up);
    labels.print(95, 686, "Urms(V) ", PlotLabels::Away::right);
}

void draw_cursor(app::Form1& f, const PlotRanges& r) {
    curves::CurveViewState& v = f.curve_view;
    curves::form1::place_cursor(f, curves::kExcitationBase);
    // The curve is stored from the highest point down, so the last index gives the left limit of
    // the cursor and index 0 the right one. A point without a place gives a limit of 0.
    const PlotPoint lowest = place(v, r, last_point(f));
    const PlotPoint highest = place(v, r, 0);
    v.cursor_x_min = lowest.x;
    v.cursor_x_max = highest.x;
}

void show_readout(app::Form1& f, const std::optional<PlotRanges>& r) {
    curves::CurveViewState& v = f.curve_view;
    // Writing a text box can run its change handler at once, so the flag is up before the first
    // write and comes down only after the second.
    v.cursor_busy = 1;
    const std::optional<CursorReadout> at =
        r ? cursor_readout(v.plot_volts, v.plot_amps, last_point(f), r->amps, v.cursor_x)
          : std::nullopt;
    f.Text8.set_Text(at ? vb::Format(at->volts, "####0.00") : "");
    f.Text9.set_Text(at ? vb::Format(at->amps, "####0.00000") : "");
    v.cursor_busy = 0;
}

void show_plot(app::Form1& f) {
    curves::CurveViewState& v = f.curve_view;
    forms::PictureBox& p = f.Picture1;
    f.Command28.set_Enabled(v.user_count <= 9);
    f.Command28.set_Caption(curves::add_caption(v.user_count));
    f.Text8.set_Locked(false);
    f.Text9.set_Locked(false);
    f.MSFlexGrid3.set_Visible(false);
    p.set_BackColor(kPlotBack);
    show_cursor_controls(f, true);
    f.Command1.set_Caption("励磁数据");
    f.Frame1.set_Caption("励磁特性曲线(对数坐标)");
    f.Label8[0].set_Caption("(V)");
    f.Label8[1].set_Caption("(A)");

    p.set_Picture("");
    p.Cls();
    // With the scale set below, a unit is 7800 / 1000 = 7.8 wide and 5550 / 712, about 7.8, high,
    // so shapes keep their proportions.
    p.set_Width(7800);
    p.set_Height(5550);
    // The top edge is 712 and the bottom edge 0, so y grows upwards and a higher voltage needs no
    // change of sign. It must be set before anything is drawn.
    p.Scale(0, 712, 1000, 0);

    const bool peak = f.ct_params[app::ct::standard] == "60044-6";
    for (int i = 0; i <= last_point(f); ++i) {
        const auto at = static_cast<std::size_t>(i);
        // These copies fix which current is plotted. The ranges, curve, cursor limits, readout and
        // knee marker all read them, so they must be filled before plot_ranges is called.
        v.plot_volts[at] = f.exc_urms[at];
        v.plot_amps[at] = peak ? f.exc_ipeak[at] : f.exc_irms[at];
    }
    // A curve without a place on log axes (no positive value, or all values one power of ten)
    // leaves the picture empty and the readout blank.
    const std::optional<PlotRanges> r = plot_ranges(f);
    if (r) {
        v.axis_i_min = r->amps.min;
        v.axis_i_max = r->amps.max;
        // Later drawing covers earlier drawing: the grid lies lowest, then the frame, then the
        // labels and the curve.
        draw_grid(p, *r);
        draw_frame(p);
        // One object serves both label_grid and draw_curve, so the axis names are placed with the
        // decade labels already known.
        PlotLabels labels(p);
        label_grid(labels, *r);
        draw_curve(f, *r, labels);
        draw_cursor(f, *r);
    }
    // Called without ranges as well, because that is what blanks the two boxes.
    show_readout(f, r);
}

}  // namespace

ExcitationCurve excitation_curve(const app::Form1& f) {
    return {f.exc_ipeak, f.exc_irms, f.exc_urms, f.uin};
}

double measured_frequency(const app::Form1& f) {
    const float run = f.link_state.excitation_freq;
    // After a run at 50 Hz a box changed to 60 still gives 50; with no run stored the box gives
    // 60.
    return run > 0 ? run : vb::Val(f.Combo8.Text());
}

bool show_excitation_data(app::Form1& f) {
    curves::CurveViewState& v = f.curve_view;
    f.MSFlexGrid3.set_Enabled(true);
    f.Command7.set_Enabled(true);
    f.Command8.set_Enabled(true);
    show_cursor_controls(f, true);
    // Leaves before CLSW, so without a curve the results of an earlier evaluation are not cleared
    // here.
    if (f.uin <= 0) return false;
    f.CLSW();
    v.plot_type = 1;
    v.cursor_tracking = 1;
    const double omega = inductance_omega(measured_frequency(f));
    for (int i = 0; i <= last_point(f); ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Filled after CLSW, which clears the results.
        f.ct_results.exc_inductance[at] = point_inductance(f.exc_urms[at], f.exc_ipeak[at], omega);
    }
    v.add_to_excitation = 1;
    if (f.curve_view.table_view == 1) {
        show_table(f);
    } else {
        show_plot(f);
    }
    return true;
}

void draw_knee_marker(app::Form1& f, const KneePoint& knee) {
    const std::optional<PlotRanges> r = plot_ranges(f);
    // Written as negated comparisons so that a knee value that is not a number is turned away
    // along with zero and negative ones.
    if (!r || !(knee.ug > 0) || !(knee.ig > 0)) return;
    forms::PictureBox& p = f.Picture1;
    // The ranges are worked out again from the plot arrays, and the spans are those used by place,
    // so the marker falls on the drawn curve's axes.
    const double xk = axis_offset(knee.ig, r->amps, kCurrentSpan) + kPlotLeft;
    const double yk = axis_offset(knee.ug, r->volts, kCurveVoltageSpan) + kPlotBottom;
    p.set_DrawWidth(6);
    p.PSet(xk, yk, kKneeMark);
    p.set_DrawWidth(1);
    // Four strokes from the centre make a cross 24 units wide and 40 high over the dot.
    p.Line(xk, yk, xk + 12, yk + 20, kKneeMark);
    p.Line(xk, yk, xk - 12, yk - 20, kKneeMark);
    p.Line(xk, yk, xk + 12, yk - 20, kKneeMark);
    p.Line(xk, yk, xk - 12, yk + 20, kKneeMark);
}

}  // namespace eval::form1
