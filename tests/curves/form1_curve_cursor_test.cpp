// The curve cursor: the buttons' auto-repeat on the virtual clock, the limits, the mouse and the
// values typed into the readout boxes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "curve_view_fixture.h"
#include "curves/cursor_geometry.h"
#include "vb/vb.h"

namespace {

class CurveCursor : public curves_test::CurveViewTest {
  protected:
    // The excitation curve whose top point is 12.5 V at 0.2 A.
    void excitation_plot() {
        inject({0.01, 0.02, 0.05, 0.1, 0.2}, {2, 4, 8, 11, 12.5}, 0.5);
        show_excitation_plot();
    }
    void press(forms::CommandButton& b) { b.MouseDown(1, 0, 0, 0); }
    void release(forms::CommandButton& b) { b.MouseUp(1, 0, 0, 0); }
    // The times (from the press) at which the cursor moved while the button was held.
    std::vector<platform::Millis> moves_while_held(forms::CommandButton& b, platform::Millis ms) {
        std::vector<platform::Millis> moves;
        const platform::Millis t0 = rt.now_ms();
        press(b);
        std::int16_t x = form->curve_view.cursor_x;
        for (platform::Millis t = 1; t <= ms; ++t) {
            rt.advance(1);
            if (form->curve_view.cursor_x != x) moves.push_back(rt.now_ms() - t0);
            x = form->curve_view.cursor_x;
        }
        release(b);
        return moves;
    }
    // Holds the button for `ms` on the clock.
    void hold(forms::CommandButton& b, platform::Millis ms) {
        press(b);
        rt.advance(ms);
        release(b);
    }
    static void type(forms::TextBox& box, const std::string& text) { box.set_Text(text); }
};

TEST_F(CurveCursor, PressShorterThan100MsMovesNothing120MsOneStep) {
    inject_hand_curve();
    show_error_curve(true, true);
    app::Form1& f = *form;
    press(f.Command8);
    rt.advance(99);
    release(f.Command8);
    EXPECT_EQ(f.curve_view.cursor_x, 340);
    rt.advance(500);
    EXPECT_EQ(f.curve_view.cursor_x, 340);
    press(f.Command8);
    rt.advance(120);
    release(f.Command8);
    EXPECT_EQ(f.curve_view.cursor_x, 343);
    EXPECT_EQ(f.curve_view.cursor_ticks, 0);
    EXPECT_FALSE(f.Timer1.Enabled());
    // The readout follows: ZL = 9 * (343 - 90) / 900.
    EXPECT_EQ(f.Text9.Text(), "2.530");
}

TEST_F(CurveCursor, AutoRepeatStages) {
    inject_hand_curve();
    show_error_curve(true, true);
    const std::vector<platform::Millis> moves = moves_while_held(form->Command8, 900);
    const std::vector<platform::Millis> expected{100, 200, 300, 400, 500, 550, 600, 650, 700, 750,
                                                 775, 800, 825, 850, 875, 880, 885, 890, 895, 900};
    EXPECT_EQ(moves, expected);
    EXPECT_EQ(form->curve_view.cursor_x, 340 + 3 * 20);
    // The next press starts again at 100 ms.
    EXPECT_EQ(moves_while_held(form->Command7, 150), std::vector<platform::Millis>{100});
}

// On an error curve the buttons run over the whole plot width: 985 on the right, 91 on the
// left, whatever the curve's extent.
TEST_F(CurveCursor, ErrorCurveLimits) {
    inject_hand_curve();
    show_error_curve(true, true);
    hold(form->Command8, 2000);
    EXPECT_EQ(form->curve_view.cursor_x, 985);
    EXPECT_EQ(form->Text9.Text(), "8.950");  // 9 * 895 / 900, beyond the largest ZL 8.889
    show_error_curve(true, true);            // the cursor back at 340
    hold(form->Command7, 1300);              // 83 steps of 3 reach 91
    EXPECT_EQ(form->curve_view.cursor_x, 91);
}

// On the excitation curve the buttons stop at the highest and the lowest point. The curve's
// lowest point (0.01 A) lies right of x = 340 here: the left button does not move the cursor
// placed there, the right one does.
TEST_F(CurveCursor, ExcitationLimits) {
    excitation_plot();
    const curves::CurveViewState& v = form->curve_view;
    ASSERT_EQ(v.plot_type, 1);
    ASSERT_GT(90 + v.cursor_x_min, 340);
    hold(form->Command7, 500);
    EXPECT_EQ(v.cursor_x, 340);
    hold(form->Command8, 1700);
    EXPECT_LE(v.cursor_x, 90 + v.cursor_x_max);
    EXPECT_GT(v.cursor_x + 3, 90 + v.cursor_x_max);
    // The readout is refreshed at the limit.
    EXPECT_EQ(form->Text9.Text(),
              vb::Format(curves::log_axis_current(v.cursor_x, v.axis_i_min, v.axis_i_max),
                         "####0.00000"));
    hold(form->Command7, 1700);
    EXPECT_GE(v.cursor_x, 90 + v.cursor_x_min);
    EXPECT_LT(v.cursor_x - 3, 90 + v.cursor_x_min);
}

TEST_F(CurveCursor, TypedValuesOnTheExcitationCurve) {
    excitation_plot();
    app::Form1& f = *form;
    // "abc" empties both boxes.
    type(f.Text8, "abc");
    EXPECT_EQ(f.Text8.Text(), "");
    EXPECT_EQ(f.Text9.Text(), "");
    // "12a" leaves "12" and converts nothing.
    f.curve_view.cursor_busy = 1;
    f.Text9.set_Text("0.05000");
    f.curve_view.cursor_busy = 0;
    type(f.Text8, "12a");
    EXPECT_EQ(f.Text8.Text(), "12");
    EXPECT_EQ(f.Text9.Text(), "0.05000");
    // ".5" in Text8 does nothing; in Text9 it empties both.
    type(f.Text8, ".5");
    EXPECT_EQ(f.Text8.Text(), ".5");
    EXPECT_EQ(f.Text9.Text(), "0.05000");
    type(f.Text9, ".5");
    EXPECT_EQ(f.Text9.Text(), "");
    EXPECT_EQ(f.Text8.Text(), "");
    // Above the top (12.5 V): the top point, the voltage with three integer digits.
    type(f.Text8, "20");
    EXPECT_EQ(f.Text8.Text(), "012.50");
    EXPECT_EQ(f.Text9.Text(), "0.20000");
    EXPECT_EQ(f.curve_view.cursor_x,
              *curves::log_axis_x(0.2F, form->curve_view.axis_i_min, form->curve_view.axis_i_max));
    // A measured voltage gives its current (the curve passes through its points).
    type(f.Text8, "8");
    EXPECT_EQ(f.Text9.Text(), "0.05000");
    EXPECT_EQ(f.curve_view.cursor_x,
              *curves::log_axis_x(0.05, form->curve_view.axis_i_min, form->curve_view.axis_i_max));
    // Below the lowest voltage: the current is emptied, the cursor stays.
    type(f.Text8, "1");
    EXPECT_EQ(f.Text9.Text(), "");
    // A current: its voltage; above the highest: the top point; below the lowest: no voltage
    // and the cursor on the lowest point.
    type(f.Text9, "0.1");
    EXPECT_EQ(f.Text8.Text(), "11.00000");
    type(f.Text9, "5");
    EXPECT_EQ(f.Text9.Text(), "000.20");
    EXPECT_EQ(f.Text8.Text(), "12.50000");
    type(f.Text9, "0.001");
    EXPECT_EQ(f.Text8.Text(), "");
    EXPECT_EQ(f.curve_view.cursor_x,
              *curves::log_axis_x(0.01F, form->curve_view.axis_i_min, form->curve_view.axis_i_max));
}

// Between the demo CT's two highest points (0.08727 A at 112 V, 1.28552 A at 140 V) the readout
// is the interpolation's cubic of that interval, which rises above the top point: 128.83784 V
// at 0.33283 A, 158.43400 V at 0.80455 A and 141.29331 V at 1.27513 A, the figures the cubic's
// slopes (56.166 V/A at the lower point, -126.812 V/A at the top) give.
TEST_F(CurveCursor, TheReadoutBetweenTheTopPointsIsTheInterpolationsCubic) {
    std::vector<double> amps, volts;
    for (int i = 19; i >= 0; --i) {
        const double u = 140 * std::pow(0.8, i);
        amps.push_back(u / (2 * 3.141592653589793 * 50 * 20) * (1 + std::pow(u / 100, 12)));
        volts.push_back(u);
    }
    inject(amps, volts, 0.5);
    show_excitation_plot();
    app::Form1& f = *form;
    ASSERT_EQ(vb::Format(f.exc_irms[0], "###0.00000"), "1.28552");
    ASSERT_EQ(vb::Format(f.exc_irms[1], "###0.00000"), "0.08727");
    const std::pair<const char*, const char*> readouts[] = {
        {"0.33283", "128.83784"}, {"0.80455", "158.43400"}, {"1.27513", "141.29331"}};
    for (const auto& [current, voltage] : readouts) {
        type(f.Text9, current);
        EXPECT_EQ(f.Text8.Text(), voltage) << current;
    }
}

TEST_F(CurveCursor, TypedValuesOnAnErrorCurve) {
    inject_hand_curve();
    show_error_curve(true, true);
    app::Form1& f = *form;
    const eval::ErrorCurve& c = f.ct_results.curve10;
    // Above the largest M: that point, both to three decimals, the cursor on its ZL.
    type(f.Text8, "1000");
    EXPECT_EQ(f.Text8.Text(), vb::Format(c.entries[0].m, "#0.000"));
    EXPECT_EQ(f.Text9.Text(), vb::Format(c.entries[0].zl, "#0.000"));
    // M = 2 is a point of the curve: ZL 40 / 9.
    type(f.Text8, "2");
    EXPECT_EQ(f.Text9.Text(), "4.444");
    EXPECT_EQ(f.curve_view.cursor_x, 90 + 444);  // CInt(4.444 * 900 / 9 + 90) = 534
    // Below the smallest M (0.5): the ZL box is emptied.
    type(f.Text8, "0.1");
    EXPECT_EQ(f.Text9.Text(), "");
    // ZL above the largest: held at it, M of that point.
    type(f.Text9, "20");
    EXPECT_EQ(f.Text9.Text(), "8.889");
    EXPECT_EQ(f.Text8.Text(), "0.500");
    EXPECT_EQ(f.curve_view.cursor_x, 90 + 889);
}

// A curve whose ZL hardly changes (voltage proportional to current) throws the interpolation
// far off wherever the cursor stands: M stays empty, at the start, after a move and for a typed
// ZL, while ZL shows where the cursor is.
TEST_F(CurveCursor, ReadoutOfACurveOfHardlyChangingZlStaysEmpty) {
    const std::vector<double> amps{0.07, 0.13, 0.29, 0.61, 1.3, 2.7};
    std::vector<double> volts;
    for (double a : amps) volts.push_back(static_cast<double>(47.3F * static_cast<float>(a)));
    inject(amps, volts, 0.37);
    show_error_curve(true, true);
    EXPECT_EQ(form->Text8.Text(), "");
    EXPECT_FALSE(form->Text9.Text().empty());
    hold(form->Command8, 500);
    EXPECT_EQ(form->Text8.Text(), "");
    type(form->Text9, "2");
    EXPECT_EQ(form->Text8.Text(), "");
}

// With the test data cleared the buttons and the conversions do nothing.
TEST_F(CurveCursor, WithoutCurveNothingMoves) {
    inject_hand_curve();
    show_error_curve(true, true);
    form->uin = 0;
    press(form->Command8);
    rt.advance(500);
    release(form->Command8);
    EXPECT_EQ(form->curve_view.cursor_x, 340);
    type(form->Text8, "abc");
    EXPECT_EQ(form->Text8.Text(), "abc");
}

// The model's mouse path: moves over the excitation plot carry the cursor to the mouse (held
// within the curve) and the readout follows; a click stops the tracking, the next resumes it.
TEST_F(CurveCursor, CursorFollowsTheMouseOnTheExcitationCurve) {
    excitation_plot();
    app::Form1& f = *form;
    const curves::CurveViewState& v = f.curve_view;
    // The mouse at x = 500: the readout's current rounds to five decimals and the cursor ends
    // at that current's place.
    const std::string at_500 =
        vb::Format(curves::log_axis_current(500, v.axis_i_min, v.axis_i_max), "####0.00000");
    const std::int16_t x_500 = *curves::log_axis_x(vb::Val(at_500), v.axis_i_min, v.axis_i_max);
    f.Picture1.MouseMove(0, 0, 500, 300);
    EXPECT_EQ(f.Text9.Text(), at_500);
    EXPECT_EQ(v.cursor_x, x_500);
    EXPECT_NE(f.Text8.Text(), "");
    // Beyond the highest point: held there.
    f.Picture1.MouseMove(0, 0, 999, 300);
    EXPECT_LE(v.cursor_x, 90 + v.cursor_x_max + 0.5);
    f.Picture1.MouseUp(1, 0, 500, 300);
    const std::int16_t held = v.cursor_x;
    f.Picture1.MouseMove(0, 0, 200, 300);
    EXPECT_EQ(v.cursor_x, held);
    f.Picture1.MouseUp(1, 0, 200, 300);
    f.Picture1.MouseMove(0, 0, 500, 300);
    EXPECT_EQ(v.cursor_x, x_500);
    // Not on the error curves.
    inject_hand_curve();
    show_error_curve(true, true);
    f.Picture1.MouseMove(0, 0, 700, 300);
    EXPECT_EQ(v.cursor_x, 340);
}

// The column under the line is put back when the line moves: the plot is left as it was.
TEST_F(CurveCursor, MovingTheLineRestoresThePlotUnderIt) {
    inject_hand_curve();
    show_error_curve(true, true);
    app::Form1& f = *form;
    const long before = f.Picture1.Point(343, 303);
    press(f.Command8);
    rt.advance(120);
    release(f.Command8);
    EXPECT_EQ(f.Picture1.Point(343, 303), vb::RGB(255, 92, 92));
    EXPECT_EQ(f.Picture1.Point(340, 303), vb::RGB(192, 255, 255));
    press(f.Command7);
    rt.advance(120);
    release(f.Command7);
    EXPECT_EQ(f.Picture1.Point(343, 303), before);

    // The same on the excitation curve, where the mouse moves the line.
    excitation_plot();
    const long under = f.Picture1.Point(340, 500);
    ASSERT_EQ(under, vb::RGB(255, 92, 92));
    f.Picture1.MouseMove(0, 0, 600, 300);
    ASSERT_NE(f.curve_view.cursor_x, 340);
    EXPECT_NE(f.Picture1.Point(340, 500), vb::RGB(255, 92, 92));
}

// A step costs the same on every hold: the picture holds the plot and one line, however far
// the line has travelled, so the front end paints no more on the tenth 3-s hold than on the
// first, and the tenth moves exactly as the first did (the stages' times, up to the limit).
// Back at its first place, the picture is what the view drew.
TEST_F(CurveCursor, TheTenthHoldMovesAndDrawsAsTheFirst) {
    inject_hand_curve();
    show_error_curve(true, true);
    app::Form1& f = *form;
    const forms::DisplayList drawn = f.Picture1.display_list();
    const auto back_to_start = [&] {
        type(f.Text9, "2.5");  // ZL 2.5 lies at x = 340
        ASSERT_EQ(f.curve_view.cursor_x, 340);
    };
    std::vector<platform::Millis> first_moves;
    for (int h = 1; h <= 10; ++h) {
        back_to_start();
        std::vector<platform::Millis> moves;
        std::size_t most_drawn = 0;
        press(f.Command8);
        std::int16_t x = f.curve_view.cursor_x;
        for (platform::Millis t = 1; t <= 3000; ++t) {
            rt.advance(1);
            if (f.curve_view.cursor_x == x) continue;
            moves.push_back(t);
            x = f.curve_view.cursor_x;
            most_drawn = std::max(most_drawn, f.Picture1.display_list().size());
        }
        release(f.Command8);
        ASSERT_EQ(most_drawn, drawn.size()) << "hold " << h;
        if (h == 1) first_moves = moves;
        ASSERT_EQ(moves, first_moves) << "hold " << h;
    }
    // From 340 to the limit 985: 215 steps, the last at 875 + 200 * 5 ms.
    EXPECT_EQ(first_moves.size(), 215U);
    EXPECT_EQ(first_moves.back(), 1875);
    back_to_start();
    EXPECT_EQ(f.Picture1.display_list(), drawn);
}

// The line is taken off without a trace also where the plot has a line of its own exactly
// under it: the plot's line shows again.
TEST_F(CurveCursor, ThePlotsOwnLineUnderTheCursorShowsAgain) {
    inject_hand_curve();
    show_error_curve(true, true);
    app::Form1& f = *form;
    f.Picture1.Line(343, curves::kErrorCurveBase, 343, curves::kCursorTop, vb::RGB(0, 128, 0));
    hold(f.Command8, 120);
    EXPECT_EQ(f.Picture1.Point(343, 300), vb::RGB(255, 92, 92));
    hold(f.Command7, 120);
    EXPECT_EQ(f.Picture1.Point(343, 300), vb::RGB(0, 128, 0));
}

}  // namespace
