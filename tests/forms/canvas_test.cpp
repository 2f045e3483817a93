#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "forms/errors.h"
#include "forms/form.h"
#include "forms/picture_box.h"
#include "tests/forms/plot_form.h"

namespace {

using forms_test::kPlotBack;
using forms_test::PlotForm;
constexpr vb::Color kCurve = vb::RGB(23, 0, 232);
constexpr vb::Color kCursor = vb::RGB(255, 92, 92);

TEST(Canvas, UserScaleMapsCornersAndKeepsPrimitivesInUserUnits) {
    PlotForm form;
    forms::PictureBox& pic = form.Picture1;
    EXPECT_EQ(pic.ScaleMode(), 0);
    EXPECT_DOUBLE_EQ(pic.ScaleHeight(), -712);
    pic.set_DrawWidth(3);
    pic.Line(90, 40, 990, 690, kCurve);
    ASSERT_EQ(pic.display_list().size(), 1u);
    const forms::Primitive& p = pic.display_list()[0];
    EXPECT_EQ(p.kind, forms::PrimitiveKind::Line);
    EXPECT_EQ(p.x2, 990);
    EXPECT_EQ(p.draw_width, 3);
    EXPECT_EQ(p.color, kCurve);
    EXPECT_DOUBLE_EQ(p.scale.x_to_twips(1000), 7800);
    EXPECT_DOUBLE_EQ(p.scale.y_to_twips(712), 0);
    EXPECT_DOUBLE_EQ(p.scale.y_to_twips(0), 5550);
    EXPECT_EQ(pic.CurrentX(), 990);
    EXPECT_EQ(pic.CurrentY(), 690);

    pic.Scale(0, 0, 10, 10);  // a later scale does not move what is drawn
    EXPECT_DOUBLE_EQ(pic.display_list()[0].scale.x_to_twips(1000), 7800);

    pic.Cls();
    EXPECT_TRUE(pic.display_list().empty());
    EXPECT_EQ(pic.CurrentX(), 0);
    EXPECT_EQ(pic.CurrentY(), 0);
    EXPECT_THROW(pic.Scale(0, 1, 0, 2), vb::RuntimeError);
    EXPECT_THROW(pic.set_DrawWidth(0), vb::RuntimeError);
    for (double bad : {std::nan(""), HUGE_VAL}) {
        EXPECT_THROW(pic.Scale(0, bad, 10, 10), vb::RuntimeError);
        EXPECT_THROW(pic.set_ScaleLeft(bad), vb::RuntimeError);
        EXPECT_THROW(pic.set_ScaleTop(bad), vb::RuntimeError);
        EXPECT_THROW(pic.set_ScaleWidth(bad), vb::RuntimeError);
        EXPECT_THROW(pic.set_ScaleHeight(-bad), vb::RuntimeError);
    }
    EXPECT_DOUBLE_EQ(pic.ScaleWidth(), 10);  // the scale set last stays
}

TEST(Canvas, XorOverlayDrawnTwiceRestoresExactlyWhatItCovered) {
    PlotForm form;
    forms::PictureBox& pic = form.Picture1;
    pic.set_DrawWidth(3);
    pic.Line(90, 300, 990, 300, kCurve);
    pic.set_DrawWidth(1);
    const forms::DisplayList plot = pic.display_list();
    EXPECT_EQ(pic.Point(340, 300), kCurve);

    pic.set_DrawMode(forms::kDrawModeXor);
    pic.Line(340, 40, 340, 685, kCursor);
    EXPECT_EQ(pic.display_list().size(), 2u);
    EXPECT_EQ(pic.Point(340, 300), static_cast<long>(kCurve ^ kCursor));
    EXPECT_EQ(pic.Point(340, 500), static_cast<long>(kPlotBack ^ kCursor));

    pic.Line(340, 40, 340, 685, kCursor);  // the same overlay again: gone
    EXPECT_EQ(pic.display_list(), plot);
    EXPECT_EQ(pic.Point(340, 300), kCurve);

    // Moving the cursor: remove at the old x, draw at the new one.
    pic.Line(340, 40, 340, 685, kCursor);
    pic.Line(340, 40, 340, 685, kCursor);
    pic.Line(343, 40, 343, 685, kCursor);
    ASSERT_EQ(pic.display_list().size(), 2u);
    EXPECT_EQ(pic.display_list()[1].x1, 343);
}

TEST(Canvas, PointReadsTheTopmostColourAndMinusOneOutside) {
    PlotForm form;
    forms::PictureBox& pic = form.Picture1;
    pic.Line(100, 100, 200, 200, kCurve, forms::LineKind::FilledBox);
    pic.PSet(150, 150, vb::RGB(1, 2, 3));
    EXPECT_EQ(pic.Point(150, 150), vb::RGB(1, 2, 3));
    EXPECT_EQ(pic.Point(120, 180), kCurve);
    EXPECT_EQ(pic.Point(500, 500), kPlotBack);
    EXPECT_EQ(pic.Point(-10, 500), -1);
    EXPECT_EQ(pic.Point(500, 800), -1);
}

TEST(Canvas, PrintPlacesTextAndMovesDownOneLine) {
    PlotForm form;
    forms::PictureBox& pic = form.Picture1;
    forms::Font font = pic.Font();
    font.size = 9;  // 180 twips per line
    pic.set_Font(font);
    pic.set_CurrentX(35);
    pic.set_CurrentY(55);
    pic.Print("1.0");
    ASSERT_EQ(pic.display_list().size(), 1u);
    EXPECT_EQ(pic.display_list()[0].text, "1.0");
    EXPECT_EQ(pic.display_list()[0].x1, 35);
    EXPECT_EQ(pic.CurrentX(), 0);
    const double line = 180.0 * 712 / 5550;  // one line in user units, downwards = y smaller
    EXPECT_NEAR(pic.CurrentY(), 55 - line, 1e-9);
    EXPECT_NEAR(pic.TextHeight(), line, 1e-9);
    EXPECT_NEAR(pic.TextWidth("M(倍)"), (3 * 90.0 + 180.0) * 1000 / 7800, 1e-9);
}

TEST(Canvas, MouseEventsReportUserUnitsAndANewPictureClearsTheDrawing) {
    PlotForm form;
    form.Show();
    forms::PictureBox& pic = form.Picture1;
    std::vector<double> seen;
    pic.MouseMove = [&](int button, int, double x, double y) {
        seen.insert(seen.end(), {static_cast<double>(button), x, y});
    };
    pic.user_mouse_move(0, 0, 3900, 2775);
    EXPECT_EQ(seen, (std::vector<double>{0, 500, 356}));

    pic.Line(0, 0, 1, 1);
    pic.set_Picture("");
    EXPECT_TRUE(pic.display_list().empty());
    pic.set_Picture("help:1");
    EXPECT_EQ(pic.Picture(), "help:1");

    pic.ScaleReset();  // back to twips, following the size
    EXPECT_EQ(pic.ScaleWidth(), 7800);
    pic.set_Width(6000);
    EXPECT_EQ(pic.ScaleWidth(), 6000);
    form.UnloadForm();
}

// The front end hears of a change of the drawing once until it reads the list again, however
// many items the program draws meanwhile; each of the three reads a painter makes counts.
TEST(Canvas, AChangedDrawingIsToldOnceUntilTheListIsRead) {
    PlotForm form;
    forms::PictureBox& pic = form.Picture1;
    int told = 0;
    pic.changed.connect([&](forms::Control&, forms::Prop p) { told += p == forms::Prop::Drawing; });
    struct Step {
        const char* what;
        std::function<void()> act;
        int told_after;
    };
    forms::DrawnId cursor = 0;
    const Step steps[] = {
        {"a plot of many items",
         [&] {
             for (int x = 0; x < 1000; x += 5) pic.Line(x, 0, x, 700, kCurve);
         },
         1},
        {"more before any read", [&] { pic.PSet(10, 10, kCurve); }, 1},
        {"the list read", [&] { (void)pic.display_list(); }, 1},
        {"a cursor line", [&] { cursor = pic.RemovableLine(500, 0, 500, 700, kCursor); }, 2},
        {"the kept count read", [&] { (void)pic.lasting_count(); }, 2},
        {"the cursor taken back", [&] { pic.TakeBack(cursor); }, 3},
        {"the rewrite count read", [&] { (void)pic.rewrites(); }, 3},
        {"a colour read is no read of the list", [&] { (void)pic.Point(10, 10); }, 3},
        {"cleared", [&] { pic.Cls(); }, 4},
        {"drawn again", [&] { pic.Line(0, 0, 1, 1, kCurve); }, 4},
        {"read, then a new picture",
         [&] {
             (void)pic.display_list();
             pic.set_Picture("");
         },
         5},
        {"an empty box cleared: no change",
         [&] {
             (void)pic.display_list();
             pic.Cls();
         },
         5},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(told, step.told_after) << step.what;
    }
}

}  // namespace
