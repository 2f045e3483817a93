// The PT page's excitation curve: the log-log plot on Picture2 and the table in MSFlexGrid4.

#include <gtest/gtest.h>

#include <cmath>

#include "curve_view_fixture.h"

namespace {

using PtExcitationView = curves_test::CurveViewTest;

// Currents 0.02 ... 3 A: axis 0.01 ... 10, three decades of 300 units.
TEST_F(PtExcitationView, PlotAxesAndCurve) {
    inject({0.02, 0.05, 0.2, 1, 3}, {5, 20, 60, 100, 110});
    app::Form1& f = window();
    f.Text1.set_Text("knee");
    f.curve_view.table_view = 0;
    f.Command26_Click();
    EXPECT_EQ(f.curve_view.axis_i_min, 0.01);
    EXPECT_EQ(f.curve_view.axis_i_max, 10);
    const struct {
        double x;
        const char* label;
    } lines[] = {{90, "0.01"}, {390, "0.1"}, {690, "1.0"}, {990, "10.0"}};
    for (const auto& l : lines) {
        EXPECT_TRUE(printed_near(f.Picture2, l.x - 38, 28, l.label)) << l.label;
        bool dashed = false;
        for (const forms::Primitive& p : f.Picture2.display_list()) {
            dashed = dashed || (p.kind == forms::PrimitiveKind::Line && p.x1 == l.x &&
                                p.x2 == l.x && p.y1 == 36 && p.y2 == 40);
        }
        EXPECT_TRUE(dashed) << l.x;
    }
    // Voltages 5 ... 110 V: 1 ... 1000 V, lines 217 units apart (650 / 3 = 216.7).
    EXPECT_TRUE(printed_near(f.Picture2, 12, 36 + 15, "1.0"));
    EXPECT_TRUE(printed_near(f.Picture2, 12, 36 + 217 + 15, "10.0"));
    EXPECT_TRUE(printed_near(f.Picture2, 900, 70, " (A)"));
    EXPECT_TRUE(printed_near(f.Picture2, 120, 680, "(V) "));
    // Four lines between five points, a dot on every point but the lowest.
    int curve_lines = 0, dots = 0;
    for (const forms::Primitive& p : f.Picture2.display_list()) {
        curve_lines += p.kind == forms::PrimitiveKind::Line && p.color == vb::RGB(23, 0, 232);
        dots += p.kind == forms::PrimitiveKind::Dot && p.color == vb::RGB(94, 158, 217);
    }
    EXPECT_EQ(curve_lines, 4);
    EXPECT_EQ(dots, 4);
    EXPECT_FALSE(f.MSFlexGrid4.Visible());
    EXPECT_EQ(f.Command26.Caption(), "励磁数据");
    EXPECT_EQ(f.Frame6.Caption(), "励磁特性曲线(对数坐标)");
    EXPECT_EQ(f.Text1.Text(), " ");  // the CT results were blanked
    EXPECT_EQ(f.curve_view.table_view, 1);
    EXPECT_EQ(f.curve_view.plot_type, 0);  // the cursor stays with Picture1
}

// The plot sizes Picture2 itself: its frame holds it whole, inside the page and beside the PT
// settings (no frame of the page over another).
TEST_F(PtExcitationView, PlotFitsItsFrameBesideThePtSettings) {
    inject({0.02, 0.05, 0.2, 1, 3}, {5, 20, 60, 100, 110});
    app::Form1& f = window();
    f.curve_view.table_view = 0;
    f.Command26_Click();
    const forms::Frame& frame = f.Frame6;
    EXPECT_LE(f.Picture2.Left() + f.Picture2.Width(), frame.Width());
    EXPECT_LE(f.Picture2.Top() + f.Picture2.Height(), frame.Height());
    EXPECT_LE(f.MSFlexGrid4.Left() + f.MSFlexGrid4.Width(), frame.Width());
    EXPECT_LE(frame.Left() + frame.Width(), f.SSTab1.Width());
    for (int k = 0; k <= 1; ++k) {
        const forms::Frame& settings = f.Frame9[k];
        const bool apart = settings.Left() + settings.Width() <= frame.Left() ||
                           settings.Top() >= frame.Top() + frame.Height() ||
                           settings.Top() + settings.Height() <= frame.Top();
        EXPECT_TRUE(apart) << k;
    }
}

TEST_F(PtExcitationView, TableOf35PointsWithTheWindingResistance) {
    std::vector<double> amps, volts;
    for (int i = 0; i < 35; ++i) {
        amps.push_back(0.01 * (i + 1));
        volts.push_back(3.0 * (i + 1));
    }
    inject(amps, volts);
    app::Form1& f = window();
    f.sec_rct = 1.23456F;
    f.curve_view.table_view = 1;
    f.Command26_Click();
    forms::Grid& g = f.MSFlexGrid4;
    EXPECT_TRUE(g.Visible());
    EXPECT_EQ(g.Rows(), 50);
    EXPECT_EQ(g.Cols(), 3);
    EXPECT_EQ(g.TextMatrix(0, 1), "V");
    EXPECT_EQ(g.TextMatrix(1, 1), "105.000     ");  // the highest point first
    EXPECT_EQ(g.TextMatrix(1, 2), "0.35000     ");
    EXPECT_EQ(g.TextMatrix(35, 1), "3.000     ");
    EXPECT_EQ(g.TextMatrix(36, 1), "");
    EXPECT_EQ(g.TextMatrix(36, 2), "");
    EXPECT_EQ(g.TextMatrix(37, 1), "二次绕组直阻：");
    EXPECT_EQ(g.TextMatrix(37, 2), "1.2346Ω");
    EXPECT_EQ(g.TextMatrix(49, 0), "49");
    EXPECT_EQ(f.Command26.Caption(), "励磁曲线");
    EXPECT_EQ(f.Frame6.Caption(), "励磁数据");
    EXPECT_EQ(f.curve_view.table_view, 0);
}

TEST_F(PtExcitationView, WithoutCurveTheGridIsEnabledAndTheToggleFlips) {
    app::Form1& f = window();
    f.uin = 0;
    f.Text1.set_Text("knee");
    f.MSFlexGrid4.set_Enabled(false);
    f.curve_view.table_view = 0;
    f.Command26_Click();
    EXPECT_TRUE(f.MSFlexGrid4.Enabled());
    EXPECT_EQ(f.curve_view.table_view, 1);
    EXPECT_EQ(f.Text1.Text(), "knee");
    EXPECT_TRUE(f.Picture2.display_list().empty());
}

// Points without a place on the log axes (zero current, zero voltage, all values one power
// of ten) never hang the axis search nor divide by zero; the plot shows what it can.
TEST_F(PtExcitationView, PointsWithoutPlaceOnLogAxes) {
    struct Case {
        std::vector<double> amps, volts;
        bool axes;
    };
    const Case cases[] = {
        {{0, 0.1, 1}, {10, 50, 100}, true},  // the lowest current lost: axis from 0.1 A
        {{0.1, 0.5, 1}, {0, 50, 100}, true},   {{0, 0, 0}, {0, 0, 0}, false},
        {{1, 1, 1}, {10, 10, 10}, false},       // one power of ten: no decade
        {{100, 200, 300}, {10, 20, 30}, true},  // Imin stays 100
    };
    for (const Case& c : cases) {
        inject(c.amps, c.volts);
        form->curve_view.table_view = 0;
        form->Command26_Click();
        EXPECT_EQ(printed(form->Picture2).size() > 0, c.axes);
        for (const forms::Primitive& p : form->Picture2.display_list()) {
            EXPECT_TRUE(std::isfinite(p.x1) && std::isfinite(p.y1) && std::isfinite(p.x2) &&
                        std::isfinite(p.y2));
        }
    }
    EXPECT_EQ(form->curve_view.axis_i_min, 100);
}

}  // namespace
