// The PT page's excitation curve: a log-log plot on Picture2 or a table in MSFlexGrid4 with the
// secondary winding resistance below the points; every click shows the other one.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "app/form1.h"
#include "curves/form1_curve_frame.h"
#include "eval/excitation_plot.h"
#include "vb/vb.h"

namespace app {

namespace {

using namespace curves::form1;

std::size_t last_point(const Form1& f) {
    return static_cast<std::size_t>(std::clamp<int>(f.uin, 0, Form1::kCurvePoints - 1));
}

void show_table(Form1& f) {
    forms::Grid& g = f.MSFlexGrid4;
    g.set_Visible(true);
    g.set_Cols(3);
    g.set_Rows(50);
    f.Picture2.set_BackColor(vb::vbButtonFace);
    g.set_ColWidth(0, 650);
    g.Clear();
    g.set_ColWidth(1, 2000);
    g.set_ColWidth(2, 2000);
    for (int r = 0; r <= 35; ++r) g.set_RowHeight(r, 360);
    for (int r = 1; r <= 49; ++r) g.set_TextMatrix(r, 0, std::to_string(r));
    g.set_TextMatrix(0, 1, "V");
    g.set_TextMatrix(0, 2, "A");
    f.Command26.set_Caption("励磁曲线");
    f.Frame6.set_Caption("励磁数据");
    const auto last = static_cast<int>(last_point(f));
    g.set_TextMatrix(last + 3, 1, "二次绕组直阻：");
    g.set_TextMatrix(last + 3, 2, vb::Format(f.sec_rct, "###0.0000") + "Ω");
    for (int r = 1; r <= last + 1; ++r) {
        const auto at = static_cast<std::size_t>(r - 1);
        g.set_TextMatrix(r, 1, vb::Format(f.exc_urms[at], "#####0.000") + "     ");
        g.set_TextMatrix(r, 2, vb::Format(f.exc_irms[at], "###0.00000") + "     ");
    }
}

struct Axes {
    eval::DecadeRange amps, volts;
};

// The grid, then its decade labels; the voltage labels go first, so that a current label that
// would come near the lowest of them moves to the right, along its own axis.
void draw_grid(forms::PictureBox& p, const Axes& a, PlotLabels& labels) {
    const int step_x = eval::decade_step(a.amps, eval::kCurrentSpan);
    for (int x = 90; x <= 1000; x += step_x) dashed_vertical(p, x, 36, 684, kGridLine);
    const int step_y = eval::decade_step(a.volts, eval::kGridVoltageSpan);
    for (int y = 36; y <= 712; y += step_y) dashed_horizontal(p, y, 90, 986, kGridLine);
    double decade = a.volts.min;
    for (int y = 36; y <= 712; y += step_y, decade *= 10) {
        labels.print(12, y + 15, vb::Format(decade, "#####0.0##"), PlotLabels::Away::up);
    }
    decade = a.amps.min;
    for (int x = 90; x <= 1000; x += step_x, decade *= 10) {
        labels.print(x - 38, 28, vb::Format(decade, "##0.0#####"), PlotLabels::Away::right);
    }
}

// Where point j lies; nothing for a point without a positive current and voltage.
std::optional<std::pair<double, double>> place(const Form1& f, const Axes& a, std::size_t j) {
    const float amps = f.curve_view.plot_amps[j];
    const float volts = f.curve_view.plot_volts[j];
    if (!(amps > 0) || !(volts > 0)) return std::nullopt;
    return std::pair{
        eval::axis_offset(amps, a.amps, eval::kCurrentSpan) + eval::kPlotLeft,
        eval::axis_offset(volts, a.volts, eval::kCurveVoltageSpan) + eval::kPlotBottom};
}

void show_plot(Form1& f) {
    curves::CurveViewState& v = f.curve_view;
    forms::PictureBox& p = f.Picture2;
    f.MSFlexGrid4.set_Visible(false);
    p.set_BackColor(kPlotBackground);
    f.Command26.set_Caption("励磁数据");
    f.Frame6.set_Caption("励磁特性曲线(对数坐标)");
    prepare_plot(p, 5895, 3855);

    const std::size_t last = last_point(f);
    for (std::size_t i = 0; i <= last; ++i) {
        v.plot_volts[i] = f.exc_urms[i];
        v.plot_amps[i] = f.exc_irms[i];
    }
    // Only positive values have a place on the log axes; a curve without any, or whose values
    // are all one power of ten, leaves the plot empty.
    const auto n = last + 1;
    const auto amps = eval::decade_range(std::span<const float>(v.plot_amps).first(n));
    const auto volts = eval::decade_range(std::span<const float>(v.plot_volts).first(n));
    if (!amps || !volts) return;
    v.axis_i_min = amps->min;
    v.axis_i_max = amps->max;
    const Axes a{*amps, *volts};
    PlotLabels labels(p);
    draw_grid(p, a, labels);

    p.set_DrawWidth(3);
    for (std::size_t k = 1; k <= last; ++k) {
        const auto from = place(f, a, k);
        const auto to = place(f, a, k - 1);
        if (!from || !to) continue;
        p.Line(from->first, from->second, to->first, to->second, kCurveLine);
        p.set_DrawWidth(6);
        p.PSet(to->first, to->second, kPointDot);
        p.set_DrawWidth(3);
    }
    p.set_DrawWidth(1);
    labels.print(900, 70, " (A)", PlotLabels::Away::up);
    labels.print(120, 680, "(V) ", PlotLabels::Away::right);
}

}  // namespace

void Form1::Command26_Click() {
    curves::CurveViewState& v = curve_view;
    MSFlexGrid4.set_Enabled(true);
    if (uin != 0) {
        CLSW();
        if (v.table_view == 1) {
            show_table(*this);
        } else {
            show_plot(*this);
        }
    }
    v.table_view = v.table_view == 1 ? 0 : 1;
}

}  // namespace app
