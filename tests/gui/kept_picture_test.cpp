// A picture box keeps what it has painted and repaints only the pixels a change touches: after
// every kind of change, what the screen shows of the box is, pixel for pixel, the whole display
// list painted anew.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "form_on_screen.h"
#include "forms/layout_loader.h"
#include "forms/picture_box.h"
#include "gui/bindings/canvas_widget.h"
#include "gui/bindings/picture_box_binding.h"
#include "gui/form_view.h"
#include "gui/qt_runtime.h"
#include "gui/qt_style.h"
#include "gui_test_support.h"

namespace {

constexpr const char* kLayout = R"(form PlotForm
Caption = "Plot"
Width = 5400
Height = 4200
control PictureBox Picture1
Left = 150
Top = 150
Width = 4500
Height = 3000
)";

class PlotForm : public forms::Form {
  public:
    PlotForm() : Form("PlotForm") { problems = forms::load_layout(*this, kLayout); }
    forms::PictureBox Picture1{*this, "Picture1"};
    std::vector<forms::LayoutProblem> problems;
};

constexpr vb::Color kCursorColour = vb::RGB(255, 92, 92);

class KeptPictureTest : public gui_test::FormOnScreen<PlotForm> {
  protected:
    static void settle() { gui_test::settle(); }

    QWidget& canvas() { return *view_->widget(form_.Picture1); }

    QImage on_screen() { return gui_test::on_screen(canvas()); }

    // The pixels of `widget` on the screen that differ from the whole list painted anew.
    int differing_from_replayed(QWidget& widget) {
        const QImage shown = gui_test::on_screen(widget);
        const QImage expected = replayed();
        EXPECT_EQ(shown.size(), expected.size());
        if (shown.size() != expected.size()) return -1;
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                differing += shown.pixel(x, y) != expected.pixel(x, y);
            }
        }
        return differing;
    }

    // The whole list painted anew on the box's background.
    QImage replayed() {
        QImage image(canvas().size(), QImage::Format_RGB32);
        image.fill(gui::to_qcolor(form_.Picture1.BackColor()));
        gui::paint_display_list(image, form_.Picture1.display_list());
        return image;
    }

    // A plot as the curve views draw one: dashed grid, labels, a curve with point markers.
    void draw_plot(vb::Color curve_colour) {
        forms::PictureBox& p = form_.Picture1;
        p.Cls();
        p.Scale(0, 712, 1000, 0);
        for (int x = 90; x <= 990; x += 90) {
            for (int y = 40; y <= 688; y += 8) p.Line(x, y, x, y + 4, vb::RGB(23, 145, 232));
        }
        for (int y = 40; y <= 690; y += 65) {
            for (int x = 90; x <= 986; x += 8) p.Line(x, y, x + 4, y, vb::RGB(23, 145, 232));
        }
        for (int k = 0; k <= 10; ++k) {
            p.set_CurrentX(35);
            p.set_CurrentY(55 + 65 * k);
            p.Print(std::to_string(k * 10) + ".0");
        }
        p.set_DrawWidth(3);
        for (int v = 1; v < 8; ++v) {
            p.Line(90 + 110 * (v - 1), 60 + 70 * (v - 1), 90 + 110 * v, 60 + 70 * v, curve_colour);
        }
        p.set_DrawWidth(6);
        for (int v = 0; v < 8; ++v) p.PSet(90 + 110 * v, 60 + 70 * v, vb::RGB(94, 158, 217));
        p.set_DrawWidth(1);
    }

    void step_cursor(int dx) {
        form_.Picture1.TakeBack(cursor_);
        cursor_x_ += dx;
        cursor_ = form_.Picture1.RemovableLine(cursor_x_, 40, cursor_x_, 685, kCursorColour);
    }

    forms::DrawnId cursor_ = 0;
    double cursor_x_ = 340;
};

TEST_F(KeptPictureTest, ScreenShowsTheWholeListAfterEveryKindOfChange) {
    forms::PictureBox& p = form_.Picture1;
    p.set_BackColor(vb::RGB(192, 255, 255));
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"plot drawn", [&] { draw_plot(vb::RGB(23, 0, 232)); }},
        {"cursor placed",
         [&] { cursor_ = p.RemovableLine(cursor_x_, 40, cursor_x_, 685, kCursorColour); }},
        {"cursor one step right", [&] { step_cursor(3); }},
        {"cursor five steps right",
         [&] {
             for (int i = 0; i < 5; ++i) step_cursor(3);
         }},
        {"cursor one step left", [&] { step_cursor(-3); }},
        {"cursor across the curve to the left",
         [&] {
             for (int i = 0; i < 40; ++i) step_cursor(-6);
         }},
        {"text printed over the cursor",
         [&] {
             p.set_CurrentX(cursor_x_ - 20);
             p.set_CurrentY(400);
             p.Print("12.345");
         }},
        {"cursor steps away from the text",
         [&] {
             for (int i = 0; i < 4; ++i) step_cursor(9);
         }},
        {"a stretch of the curve redrawn in another colour",
         [&] {
             p.set_DrawWidth(3);
             p.Line(200, 130, 310, 200, vb::RGB(200, 0, 0));
             p.set_DrawWidth(1);
         }},
        {"xor overlay drawn",
         [&] {
             p.set_DrawMode(forms::kDrawModeXor);
             p.Line(100, 300, 900, 300, vb::RGB(255, 255, 255), forms::LineKind::Box);
         }},
        {"xor overlay drawn again, gone",
         [&] {
             p.Line(100, 300, 900, 300, vb::RGB(255, 255, 255), forms::LineKind::Box);
             p.set_DrawMode(forms::kDrawModeCopyPen);
         }},
        {"the same plot drawn again, with a marker after it",
         [&] {
             draw_plot(vb::RGB(23, 0, 232));
             p.set_DrawWidth(6);
             p.PSet(420, 380, vb::RGB(255, 46, 46));
             p.set_DrawWidth(1);
         }},
        {"the same plot drawn again without the marker", [&] { draw_plot(vb::RGB(23, 0, 232)); }},
        {"a new scale, then a line in it",
         [&] {
             p.Scale(0, 0, 500, 500);
             p.Line(10, 10, 400, 10, vb::RGB(0, 0, 0));
         }},
        {"cleared", [&] { p.Cls(); }},
        {"curve redrawn", [&] { draw_plot(vb::RGB(0, 128, 0)); }},
        {"cursor placed again",
         [&] { cursor_ = p.RemovableLine(cursor_x_, 40, cursor_x_, 685, kCursorColour); }},
        {"box made larger", [&] { p.set_Width(4800); }},
        {"cursor step after the resize", [&] { step_cursor(3); }},
        {"background changed", [&] { p.set_BackColor(vb::RGB(255, 255, 255)); }},
        {"background changed and changed back before a paint",
         [&] {
             p.set_BackColor(vb::RGB(128, 128, 0));
             p.set_BackColor(vb::RGB(255, 255, 255));
         }},
        {"box hidden, background changed and changed back, box shown",
         [&] {
             p.set_Visible(false);
             p.set_BackColor(vb::RGB(128, 128, 0));
             settle();
             p.set_BackColor(vb::RGB(255, 255, 255));
             settle();
             p.set_Visible(true);
         }},
        {"box hidden, background changed, box shown",
         [&] {
             p.set_Visible(false);
             p.set_BackColor(vb::RGB(192, 255, 255));
             settle();
             p.set_Visible(true);
         }},
        {"box hidden, background changed, plot drawn again, background back, box shown",
         [&] {
             p.set_Visible(false);
             p.set_BackColor(vb::RGB(255, 255, 255));
             settle();
             draw_plot(vb::RGB(200, 0, 200));
             settle();
             p.set_BackColor(vb::RGB(192, 255, 255));
             settle();
             p.set_Visible(true);
         }},
        {"background changed and changed back while shown",
         [&] {
             p.set_BackColor(vb::RGB(255, 255, 255));
             settle();
             p.set_BackColor(vb::RGB(192, 255, 255));
         }},
        {"background changed, plot drawn again, background back, all while shown",
         [&] {
             p.set_BackColor(vb::RGB(255, 255, 255));
             settle();
             draw_plot(vb::RGB(23, 0, 232));
             settle();
             p.set_BackColor(vb::RGB(192, 255, 255));
         }},
        {"background changed, a line added, background back, all while shown",
         [&] {
             p.set_BackColor(vb::RGB(255, 255, 255));
             settle();
             p.Line(100, 600, 900, 100, vb::RGB(0, 0, 0));
             settle();
             p.set_BackColor(vb::RGB(192, 255, 255));
         }},
        {"window hidden and shown again (exposed)",
         [&] {
             canvas().window()->hide();
             settle();
             canvas().window()->show();
         }},
        {"cursor steps both ways after the expose",
         [&] {
             step_cursor(30);
             step_cursor(-60);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        settle();
        EXPECT_EQ(differing_from_replayed(canvas()), 0);
    }
}

// The box's binding changes the widget's palette with its background, and a palette change
// repaints the whole widget: here the canvas stands alone, told of each change as the binding
// tells it, so that what it asks the screen for itself is what shows. Taking back the kept
// picture of the other background changes every pixel of the box, with or without items added.
TEST_F(KeptPictureTest, TheOtherBackgroundTakenBackRepaintsTheWholeBox) {
    forms::PictureBox& p = form_.Picture1;
    QWidget window;
    auto* alone = new gui::CanvasWidget(&window, p);
    alone->resize(canvas().size());
    window.resize(canvas().size());
    window.show();
    const auto background = [&](vb::Color colour) {
        p.set_BackColor(colour);
        alone->forget_painting();
        settle();
    };
    const auto drawn = [&](const std::function<void()>& draw) {
        draw();
        alone->drawing_changed();
        settle();
    };
    background(vb::RGB(192, 255, 255));
    drawn([&] { draw_plot(vb::RGB(23, 0, 232)); });
    ASSERT_EQ(differing_from_replayed(*alone), 0);

    background(vb::RGB(255, 255, 255));
    EXPECT_EQ(differing_from_replayed(*alone), 0) << "a background never shown before";
    background(vb::RGB(192, 255, 255));
    EXPECT_EQ(differing_from_replayed(*alone), 0) << "the first background back, nothing added";
    background(vb::RGB(255, 255, 255));
    drawn([&] { p.Line(100, 600, 900, 100, vb::RGB(0, 0, 0)); });
    background(vb::RGB(192, 255, 255));
    EXPECT_EQ(differing_from_replayed(*alone), 0) << "the first background back, a line added";
}

}  // namespace
