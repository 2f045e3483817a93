#include "forms/canvas_store.h"

#include <gtest/gtest.h>

#include <random>

#include "forms/form.h"
#include "forms/picture_box.h"
#include "tests/forms/plot_form.h"

namespace {

using forms_test::kPlotBack;
using forms_test::PlotForm;

// The colour at a point by walking the whole list from the top: what the picture box's
// indexed read must agree with.
long reference_colour(const forms::DisplayList& list, std::size_t count, double tx, double ty,
                      vb::Color back) {
    for (std::size_t i = count; i-- > 0;) {
        const forms::Primitive& p = list[i];
        if (!forms::primitive_covers(p, tx, ty)) continue;
        if (p.draw_mode == forms::kDrawModeXor) {
            return (reference_colour(list, i, tx, ty, back) ^ static_cast<long>(p.color)) &
                   0xFFFFFF;
        }
        if (p.draw_mode == forms::kDrawModeInvert) {
            return ~reference_colour(list, i, tx, ty, back) & 0xFFFFFF;
        }
        return static_cast<long>(p.color);
    }
    return static_cast<long>(back);
}

TEST(CanvasStore, ColourReadsAgreeWithAWalkOverTheWholeList) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coord(-100, 1100);
    std::uniform_int_distribution<int> pick(0, 99);
    for (int round = 0; round < 10; ++round) {
        PlotForm form;
        forms::PictureBox& pic = form.Picture1;
        for (int n = 0; n < 150; ++n) {
            const int what = pick(random);
            pic.set_DrawWidth(1 + what % 7);
            pic.set_DrawMode(what < 10   ? forms::kDrawModeXor
                             : what < 15 ? forms::kDrawModeInvert
                                         : forms::kDrawModeCopyPen);
            const vb::Color colour = vb::RGB(what * 2, 255 - what, what * 7);
            const double x = coord(random), y = coord(random);
            if (what % 4 == 0) {
                pic.PSet(x, y, colour);
            } else if (what % 4 == 1) {
                pic.Line(x, y, x + coord(random) / 10, y, colour, forms::LineKind::FilledBox);
            } else {
                pic.Line(x, y, coord(random), coord(random), colour,
                         what % 4 == 2 ? forms::LineKind::Line : forms::LineKind::Box);
            }
            if (what == 50) pic.Scale(0, 0, 500, 500);  // later primitives in another scale
            if (what == 51) pic.Scale(0, 712, 1000, 0);
        }
        const forms::DisplayList& list = pic.display_list();
        const forms::ScaleFrame f = pic.scale_frame();
        for (int probe = 0; probe < 400; ++probe) {
            const double x = coord(random), y = coord(random);
            const double tx = f.x_to_twips(x), ty = f.y_to_twips(y);
            const bool inside = tx >= 0 && tx <= 7800 && ty >= 0 && ty <= 5550;
            const long expected =
                inside ? reference_colour(list, list.size(), tx, ty, kPlotBack) : -1;
            ASSERT_EQ(pic.Point(x, y), expected) << round << ": " << x << ", " << y;
        }
    }
}

TEST(CanvasStore, OnlyAnIdenticalPlaceDrawnAgainInCopyPenReplacesTheEarlierPrimitive) {
    struct Case {
        const char* what;
        void (*second)(forms::PictureBox&);
        std::size_t size_after;
    };
    // First drawing in every case: a width-1 solid line from (100, 100) to (200, 100) in red.
    const Case cases[] = {
        {"same line, other colour",
         [](forms::PictureBox& p) { p.Line(100, 100, 200, 100, vb::RGB(0, 0, 255)); }, 1},
        {"other width",
         [](forms::PictureBox& p) {
             p.set_DrawWidth(2);
             p.Line(100, 100, 200, 100);
         },
         2},
        {"other end", [](forms::PictureBox& p) { p.Line(100, 100, 201, 100); }, 2},
        {"reversed ends", [](forms::PictureBox& p) { p.Line(200, 100, 100, 100); }, 2},
        {"other style",
         [](forms::PictureBox& p) {
             p.set_DrawStyle(1);
             p.Line(100, 100, 200, 100);
         },
         2},
        {"transparent pen hides nothing",
         [](forms::PictureBox& p) {
             p.set_DrawStyle(5);
             p.Line(100, 100, 200, 100);
             p.Line(100, 100, 200, 100);
         },
         3},
        {"xor overlay stays above",
         [](forms::PictureBox& p) {
             p.set_DrawMode(forms::kDrawModeXor);
             p.Line(100, 100, 200, 100);
         },
         2},
        {"other scale",
         [](forms::PictureBox& p) {
             p.Scale(0, 0, 1000, 712);
             p.Line(100, 100, 200, 100);
         },
         2},
        {"text at the same place",
         [](forms::PictureBox& p) {
             p.set_CurrentX(100);
             p.set_CurrentY(100);
             p.Print("1.0");
         },
         2},
    };
    for (const Case& c : cases) {
        PlotForm form;
        forms::PictureBox& pic = form.Picture1;
        pic.Line(100, 100, 200, 100, vb::RGB(255, 0, 0));
        c.second(pic);
        EXPECT_EQ(pic.display_list().size(), c.size_after) << c.what;
    }
}

TEST(CanvasStore, TheReplacingPrimitiveKeepsItsOwnPlaceInTheOrder) {
    PlotForm form;
    forms::PictureBox& pic = form.Picture1;
    pic.PSet(300, 300, vb::RGB(1, 1, 1));
    pic.Line(250, 300, 350, 300, vb::RGB(2, 2, 2));  // over the point
    EXPECT_EQ(pic.Point(300, 300), vb::RGB(2, 2, 2));
    pic.PSet(300, 300, vb::RGB(3, 3, 3));  // the point again, now above the line
    ASSERT_EQ(pic.display_list().size(), 2u);
    EXPECT_EQ(pic.display_list()[0].kind, forms::PrimitiveKind::Line);
    EXPECT_EQ(pic.display_list()[1].color, vb::RGB(3, 3, 3));
    EXPECT_EQ(pic.Point(300, 300), vb::RGB(3, 3, 3));
    EXPECT_EQ(pic.Point(260, 300), vb::RGB(2, 2, 2));

    // An overlay over the replaced place still comes off again.
    pic.set_DrawMode(forms::kDrawModeXor);
    pic.Line(300, 200, 300, 400, vb::RGB(255, 255, 255));
    EXPECT_EQ(pic.Point(300, 300), vb::RGB(252, 252, 252));
    pic.Line(300, 200, 300, 400, vb::RGB(255, 255, 255));
    EXPECT_EQ(pic.Point(300, 300), vb::RGB(3, 3, 3));
    EXPECT_EQ(pic.display_list().size(), 2u);
}

TEST(CanvasStore, AnOverlayOverASystemColourShowsThePlainColourItMakes) {
    PlotForm form;
    forms::PictureBox& pic = form.Picture1;
    pic.set_BackColor(vb::vbButtonFace);
    EXPECT_EQ(pic.Point(500, 500), static_cast<long>(vb::vbButtonFace));
    pic.set_DrawMode(forms::kDrawModeXor);
    pic.Line(500, 0, 500, 712, vb::RGB(255, 255, 255));
    EXPECT_EQ(pic.Point(500, 500),
              static_cast<long>(vb::system_color_to_rgb(vb::vbButtonFace) ^ 0xFFFFFFu));
}

// A removable line comes off by its id and leaves the store as it was, whatever it lay on
// (its identical copy-pen twin included) and however often it moves; a later drawing over it
// stays when it comes off, and an id that is gone takes nothing.
TEST(CanvasStore, ARemovableLineComesOffWithoutATrace) {
    PlotForm form;
    forms::PictureBox& pic = form.Picture1;
    const vb::Color green = vb::RGB(0, 128, 0), red = vb::RGB(255, 92, 92);
    pic.Line(300, 40, 300, 685, green);  // the plot's own line, exactly where the cursor goes
    pic.PSet(500, 300, vb::RGB(1, 2, 3));
    const forms::DisplayList plot = pic.display_list();
    forms::DrawnId line = pic.RemovableLine(300, 40, 300, 685, red);
    EXPECT_EQ(pic.Point(300, 300), red);
    for (int x = 303; x <= 600; x += 3) {
        pic.TakeBack(line);
        line = pic.RemovableLine(x, 40, x, 685, red);
        ASSERT_LE(pic.display_list().size(), plot.size() + 1) << x;
    }
    EXPECT_EQ(pic.Point(500, 300), vb::RGB(1, 2, 3));
    EXPECT_EQ(pic.Point(600, 300), red);
    pic.PSet(600, 300, vb::RGB(4, 5, 6));  // drawn over the line: stays when the line goes
    pic.TakeBack(line);
    EXPECT_EQ(pic.Point(600, 300), vb::RGB(4, 5, 6));
    EXPECT_EQ(pic.Point(600, 200), kPlotBack);
    EXPECT_EQ(pic.Point(300, 300), green);
    pic.TakeBack(line);  // again: nothing more comes off
    pic.TakeBack(0);
    EXPECT_EQ(pic.display_list().size(), plot.size() + 1);

    const forms::DrawnId before_cls = pic.RemovableLine(700, 40, 700, 685, red);
    pic.Cls();
    pic.Line(100, 100, 200, 100, green);
    pic.TakeBack(before_cls);
    EXPECT_EQ(pic.display_list().size(), 1U);
}

}  // namespace
