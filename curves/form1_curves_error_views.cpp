// The 5 % and 10 % error curves of the CT, recomputed on every click of their button and shown
// alternately as a table in MSFlexGrid3 or as a linear plot on Picture1 with the cursor.

#include <cstddef>
#include <string>

#include "curves/add_caption.h"
#include "curves/cursor_geometry.h"
#include "curves/error_curve_plot.h"
#include "curves/form1_curve_cursor.h"
#include "curves/form1_curve_frame.h"
#include "eval/form1_evaluation_steps.h"
#include "vb/vb.h"

namespace app {

namespace {

using namespace curves::form1;

// The members that the view of one curve works on.
struct ViewMembers {
    // The members are references, so what is written through them changes the form itself, and one
    // set of functions serves both curves.
    eval::ErrorCurve& curve;
    float& zl_max;
    float& zl_min;
    // Command28_Click tests these flags to choose the list that receives a point. other_flag is
    // the flag of the other error curve.
    std::int16_t& own_flag;
    std::int16_t& other_flag;
    std::int16_t& user_count;
    std::array<double, 9>& user_m;
    std::array<double, 9>& user_zl;
    forms::CommandButton& button;
};

// The two add flags are handed over crosswise: for the 5 % curve add_to_curve5 is own_flag and
// add_to_curve10 is other_flag, for the 10 % curve the reverse.
ViewMembers members_of(Form1& f, eval::ErrorLimit limit) {
    curves::CurveViewState& v = f.curve_view;
    if (limit == eval::ErrorLimit::five_percent) {
        return {f.ct_results.curve5, v.curve5_zl_max,  v.curve5_zl_min,
                v.add_to_curve5,     v.add_to_curve10, v.user5_count,
                v.user5_m,           v.user5_zl,       f.Command2};
    }
    return {f.ct_results.curve10, v.curve10_zl_max, v.curve10_zl_min,
            v.add_to_curve10,     v.add_to_curve5,  v.user10_count,
            v.user10_m,           v.user10_zl,      f.Command3};
}

// One less than the size of the user arrays, and equal to the limit at which add_error_curve_point
// stops.
constexpr int kUserCapacity = 8;

void compute(Form1& f, eval::ErrorLimit limit, eval::ErrorCurve& out) {
    // Emptied first, so that missing input gives an empty curve and not the one of an earlier
    // click.
    out = {};
    std::optional<eval::ErrorCurveInput> in = eval::form1::error_curve_input(f);
    if (!in) return;
    if (limit == eval::ErrorLimit::five_percent) {
        // The 5 % view stores a point with ZL <= 0 as (0, 0); under "60044-6" it reads the
        // peak currents, unextended.
        in->zero_non_positive = true;
        if (f.ct_params[ct::standard] == "60044-6") {
            in->current = f.exc_ipeak;
            in->extend = false;
        }
    }
    out = eval::error_curve(limit, *in);
}

// M(0) of the curve, 0 when there is none.
double first_m(const eval::ErrorCurve& curve) {
    return curve.empty() ? 0 : curve.entries[0].m;
}

void show_readout_controls(Form1& f, bool visible) {
    forms::Control* const controls[] = {&f.Text8,    &f.Text9,     &f.Command7,
                                        &f.Command8, &f.Label8[0], &f.Label8[1]};
    for (forms::Control* c : controls) c->set_Visible(visible);
}

void show_table(Form1& f, const ViewMembers& m, const char* frame, const char* button) {
    forms::Grid& g = f.MSFlexGrid3;
    f.Command28.set_Visible(false);
    // No points are added from the table: with this flag at 0 and Command28 hidden, the curve's
    // list stays as it is.
    m.own_flag = 0;
    f.Frame1.set_Caption(frame);
    m.button.set_Caption(button);
    f.Picture1.set_BackColor(vb::vbButtonFace);
    show_readout_controls(f, false);
    g.set_Visible(true);

    g.set_ColWidth(0, 650);
    for (int c = 1; c <= 5; ++c) g.set_ColWidth(c, 1358);
    for (int r = 0; r <= 35; ++r) g.set_RowHeight(r, 360);
    for (int r = 1; r <= 100 && r < g.Rows(); ++r) g.set_TextMatrix(r, 0, std::to_string(r));
    const char* headers[] = {"M", "ZL(Ω)", "   ", "  ", "   "};
    for (int c = 1; c <= 5; ++c) g.set_TextMatrix(0, c, headers[c - 1]);

    // Written as a negation so that a NaN ends here too. The headers and row numbers are already
    // in place, so a curve without a positive first M shows an empty table.
    if (!(first_m(m.curve) > 0)) return;
    // Row 0 holds the headers, so entry r - 1 goes to row r. last is an index: with last = 4 the
    // rows 1 to 5 are filled, as far as the grid has them.
    for (int r = 1; r <= m.curve.last + 1 && r < g.Rows(); ++r) {
        const eval::ErrorCurvePoint& p = m.curve.entries[std::size_t(r - 1)];
        g.set_TextMatrix(r, 1, vb::Format(p.m, "#####0.000"));
        g.set_TextMatrix(r, 2, vb::Format(p.zl, "###0.000"));
    }
    // The operator's points stand beside the curve in columns 4 and 5. Their headers are written
    // inside the loop, so they appear only when there is at least one point.
    const int users = std::clamp<int>(m.user_count, 0, kUserCapacity);
    for (int r = 1; r <= users; ++r) {
        g.set_TextMatrix(r, 4, vb::Format(m.user_m[std::size_t(r - 1)], "#####0.000"));
        g.set_TextMatrix(r, 5, vb::Format(m.user_zl[std::size_t(r - 1)], "###0.000"));
        g.set_TextMatrix(0, 4, "M");
        g.set_TextMatrix(0, 5, "ZL(Ω)");
    }
}

void draw_axes(forms::PictureBox& p, double zl_end, double m_end) {
    p.set_DrawWidth(2);
    // The step of 900 gives just two lines, x = 90 and 990, and the step of 650 below gives y = 40
    // and 690: the frame of the plot.
    for (int x = 90; x <= 1000; x += 900) dashed_vertical(p, x, 40, 688, kFrameLine);
    for (int y = 40; y <= 690; y += 650) dashed_horizontal(p, y, 90, 986, kFrameLine);
    p.set_DrawWidth(1);
    // Ten divisions on each axis: y runs from 40 to 40 + 65 * 10 = 690 and x from 90 to 90 + 90 *
    // 10 = 990, which meets the frame.
    for (int k = 0; k <= 10; ++k) {
        dashed_horizontal(p, 40 + 65 * k, 90, 986, kGridLine);
        dashed_vertical(p, 90 + 90 * k, 40, 688, kGridLine);
    }
    // The labels follow the grid because each one paints the background beneath itself, and a line
    // drawn later would cross the text. One PlotLabels object serves both axes and the titles,
    // since it keeps them apart by the places it has already used.
    PlotLabels labels(p);
    for (int k = 0; k <= 10; ++k) {
        labels.print(35, 40 + 65 * k + 15, curves::linear_tick_label(m_end, k),
                     PlotLabels::Away::up);
    }
    for (int k = 0; k <= 10; ++k) {
        labels.print(90 + 90 * k - 20, 25, curves::linear_tick_label(zl_end, k),
                     PlotLabels::Away::right);
    }
    labels.print(95, 685, "M(倍)", PlotLabels::Away::right);
    // The ZL title at the top right: a curve of falling M ends at the bottom right, never here.
    labels.print(920, 685, "ZL(Ω)", PlotLabels::Away::right);
}

void show_plot(Form1& f, const ViewMembers& m, const char* frame, const char* button) {
    curves::CurveViewState& v = f.curve_view;
    forms::PictureBox& p = f.Picture1;
    f.Command28.set_Visible(true);
    m.own_flag = 1;
    // The button is on only while the list has room; the eighth point fills it.
    f.Command28.set_Enabled(m.user_count < kUserCapacity);
    f.Command28.set_Caption(curves::add_caption(m.user_count));
    f.MSFlexGrid3.set_Visible(false);
    p.set_BackColor(curves::form1::kPlotBackground);
    f.Frame1.set_Caption(frame);
    m.button.set_Caption(button);
    // Clears the picture and sets the scale of 1000 by 712 that the coordinates below are meant
    // for, so it has to run before anything is drawn.
    prepare_plot(p, 7800, 5550);

    // While this is 1, Text8_Change and Text9_Change return at once, so the texts written below
    // are not taken for typed values. It goes back to 0 only after the last of them.
    v.cursor_busy = 1;
    show_readout_controls(f, true);
    f.Label8[0].set_Caption("(M)");
    f.Label8[1].set_Caption("(Ω)");

    const eval::ErrorCurve& curve = m.curve;
    const auto last = static_cast<std::size_t>(curve.last);
    const double zl_end = curves::axis_end(m.zl_max);
    // Taken from the last entry in the computed order, so it has to be read before reverse_points
    // is called. The test for an empty curve keeps last from being used as an index there.
    const double m_end = curves::axis_end(curve.empty() ? 0 : curve.entries[last].m);
    draw_axes(p, zl_end, m_end);

    p.set_DrawWidth(3);
    if (first_m(curve) != 0) {
        // Each pass joins point k to the one before it, so last = 4 draws four segments.
        for (std::size_t k = 1; k <= last; ++k) {
            const curves::PlotPlace a = curves::error_point_place(curve.entries[k], zl_end, m_end);
            const curves::PlotPlace b =
                curves::error_point_place(curve.entries[k - 1], zl_end, m_end);
            p.Line(a.x, a.y, b.x, b.y, kCurveLine);
        }
    }
    p.set_DrawWidth(1);
    // Fewer than three points: no cursor; the readout boxes stay as they were, and blocked.
    if (first_m(curve) == 0 || curve.last < 2) return;

    place_cursor(f, curves::kErrorCurveBase);
    // Runs after the drawing and works on the form's stored curve. The lookup below and the later
    // cursor readouts use the curve as it is left here.
    curves::reverse_points(m.curve);
    const double zl = curves::linear_axis_zl(v.cursor_x, zl_end);
    const auto at = curves::error_curve_multiple_at(m.curve, zl);
    f.Text8.set_Text(at ? vb::Format(*at, "###0.000") : "");
    f.Text9.set_Text(vb::Format(zl, "####0.000"));
    v.cursor_busy = 0;
}

void show_error_curve(Form1& f, eval::ErrorLimit limit) {
    curves::CurveViewState& v = f.curve_view;
    const ViewMembers m = members_of(f, limit);
    const bool five = limit == eval::ErrorLimit::five_percent;
    f.Command31.set_Visible(false);
    // This flag and the other curve's are cleared even when there are no points, so Command28
    // cannot add to a list whose curve is no longer the chosen one.
    v.add_to_excitation = 0;
    m.other_flag = 0;
    if (f.uin == 0) return;

    f.MSFlexGrid3.Clear();
    // shown_error_curve, the ZL limits and the readout boxes all go by this number, so it is set
    // before anything is shown.
    v.plot_type = five ? 3 : 2;
    compute(f, limit, m.curve);
    // The limits come from the curve just computed. They set the ZL axis and later bound both
    // typed values and added points.
    const curves::ZlRange range = curves::zl_range(m.curve);
    m.zl_max = range.largest;
    m.zl_min = range.smallest;

    // table_view tells what this click shows and is flipped afterwards: at 1 the table appears and
    // 0 is stored, so the next click draws the plot. The PT page's Command26 flips the same field.
    // The button's caption names the view that comes next.
    if (v.table_view == 1) {
        show_table(f, m, five ? "5%误差曲线数据" : "10%误差曲线数据",
                   five ? "5%误差曲线" : "10%误差曲线");
    } else {
        show_plot(f, m, five ? "5%误差曲线" : "10%误差曲线",
                  five ? "5%误差曲线数据" : "10%误差曲线数据");
    }
    if (v.table_view == 0) {
        v.table_view = 1;
    } else if (v.table_view == 1) {
        v.table_view = 0;
    }
}

}  // namespace

void Form1::Command2_Click() {
    show_error_curve(*this, eval::ErrorLimit::five_percent);
}

void Form1::Command3_Click() {
    show_error_curve(*this, eval::ErrorLimit::ten_percent);
}

}  // namespace app
