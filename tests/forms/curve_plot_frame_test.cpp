// The drawing a curve plot does on a picture box: clear, size, user scale with y upwards,
// dashed frame and grid, tick labels, and a cursor line erased by putting back the colours it
// covered, point by point.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "forms/form.h"
#include "forms/picture_box.h"
#include "tests/forms/plot_form.h"

namespace {

using forms_test::kPlotBack;
constexpr vb::Color kFrameColour = vb::RGB(0, 125, 141);
constexpr vb::Color kGridColour = vb::RGB(23, 145, 232);
constexpr vb::Color kCurveColour = vb::RGB(23, 0, 232);
constexpr vb::Color kCursorColour = vb::RGB(255, 92, 92);
constexpr int kColumn = 686;  // points under the cursor, from y = 40 upwards
// Frame: 2 vertical and 2 horizontal dashed lines; grid: 11 of each; 11 labels; 10 curve
// lines. A dashed line has 82 vertical or 113 horizontal segments.
constexpr std::size_t kPlotPrimitives = 2 * 82 + 2 * 113 + 11 * (82 + 113) + 11 + 10;

using forms_test::PlotForm;

void dashed_vertical(forms::PictureBox& pic, double x) {
    for (int y = 40; y <= 688; y += 8) pic.Line(x, y, x, y + 4);
}

void dashed_horizontal(forms::PictureBox& pic, double y) {
    for (int x = 90; x <= 986; x += 8) pic.Line(x, y, x + 4, y);
}

void draw_plot(forms::PictureBox& pic) {
    pic.set_Picture("");  // an empty picture: the old drawing goes
    pic.set_Height(5550);
    pic.set_Width(7800);
    pic.set_BackColor(kPlotBack);
    pic.set_ScaleWidth(1000);
    pic.set_ScaleHeight(712);
    pic.Scale(0, 712, 1000, 0);
    pic.set_DrawWidth(2);
    pic.set_ForeColor(kFrameColour);
    for (int x = 90; x <= 1000; x += 900) dashed_vertical(pic, x);
    for (int y = 40; y <= 690; y += 650) dashed_horizontal(pic, y);
    pic.set_DrawWidth(1);
    pic.set_ForeColor(kGridColour);
    for (int k = 0; k <= 10; ++k) {
        dashed_horizontal(pic, 40 + 65 * k);
        dashed_vertical(pic, 90 + 90 * k);
        pic.set_CurrentX(35);
        pic.set_CurrentY(40 + 65 * k + 15);
        pic.Print(std::to_string(k));
    }
    pic.set_DrawWidth(3);
    for (int v = 1; v <= 10; ++v) {
        pic.Line(90 + 90 * (v - 1), 40 + 60 * (v - 1), 90 + 90 * v, 40 + 60 * v, kCurveColour);
    }
    pic.set_DrawWidth(1);
}

using Column = std::array<long, kColumn>;

Column read_column(const forms::PictureBox& pic, int x) {
    Column column{};
    for (int v = 0; v < kColumn; ++v) column[v] = pic.Point(x, 40 + v);
    return column;
}

// Puts back the saved column at the old x, saves the column at the new x and draws the line.
void move_cursor(forms::PictureBox& pic, int& cursor_x, Column& saved, int new_x) {
    for (int v = 0; v < kColumn; ++v) pic.PSet(cursor_x, 40 + v, saved[v]);
    cursor_x = new_x;
    saved = read_column(pic, cursor_x);
    pic.Line(cursor_x, 40, cursor_x, 685, kCursorColour);
}

TEST(CurvePlotFrame, ScaleRunsUpwardsOverTheWholePicture) {
    PlotForm form;
    forms::PictureBox& pic = form.Picture1;
    draw_plot(pic);
    EXPECT_EQ(pic.ScaleLeft(), 0);
    EXPECT_EQ(pic.ScaleTop(), 712);
    EXPECT_EQ(pic.ScaleWidth(), 1000);
    EXPECT_EQ(pic.ScaleHeight(), -712);
    const forms::ScaleFrame f = pic.scale_frame();
    EXPECT_DOUBLE_EQ(f.x_to_twips(90), 702);
    EXPECT_DOUBLE_EQ(f.y_to_twips(0), 5550);
    EXPECT_DOUBLE_EQ(f.y_to_twips(712), 0);

    EXPECT_EQ(pic.display_list().size(), kPlotPrimitives);
    EXPECT_EQ(pic.Point(90, 98), static_cast<long>(kGridColour));  // the grid lies over the frame
    EXPECT_EQ(pic.Point(90, 94), static_cast<long>(kPlotBack));    // a gap between two dashes
    EXPECT_EQ(pic.Point(135, 70), static_cast<long>(kCurveColour));

    draw_plot(pic);  // drawn again from a cleared picture: the same list
    EXPECT_EQ(pic.display_list().size(), kPlotPrimitives);
}

TEST(CurvePlotFrame, ACursorErasedThroughItsSavedColumnLeavesThePlotAsItWas) {
    PlotForm form;
    forms::PictureBox& pic = form.Picture1;
    draw_plot(pic);
    const Column plot_at_340 = read_column(pic, 340);
    const Column plot_at_343 = read_column(pic, 343);

    int cursor_x = 340;
    Column saved = read_column(pic, cursor_x);
    pic.Line(cursor_x, 40, cursor_x, 685, kCursorColour);
    EXPECT_EQ(pic.Point(340, 300), static_cast<long>(kCursorColour));
    EXPECT_EQ(saved, plot_at_340);

    move_cursor(pic, cursor_x, saved, 343);
    EXPECT_EQ(read_column(pic, 340), plot_at_340);
    EXPECT_EQ(saved, plot_at_343);
    EXPECT_EQ(pic.Point(343, 300), static_cast<long>(kCursorColour));

    // Back and forth many times: what is shown stays right and the drawing does not grow.
    move_cursor(pic, cursor_x, saved, 340);
    const std::size_t size_after_one_round = pic.display_list().size();
    for (int round = 0; round < 40; ++round) {
        move_cursor(pic, cursor_x, saved, 343);
        move_cursor(pic, cursor_x, saved, 340);
    }
    EXPECT_EQ(pic.display_list().size(), size_after_one_round);
    EXPECT_EQ(saved, plot_at_340);
    EXPECT_EQ(read_column(pic, 343), plot_at_343);
}

TEST(CurvePlotFrame, ACursorSweepingTheWholePlotStaysQuickAndBounded) {
    PlotForm form;
    forms::PictureBox& pic = form.Picture1;
    draw_plot(pic);
    int cursor_x = 91;
    Column saved = read_column(pic, cursor_x);
    pic.Line(cursor_x, 40, cursor_x, 685, kCursorColour);
    // Steps of 3 units right across the left half of the plot and back: every place is
    // visited again, and the list holds at most one restored column and one line per place.
    for (int x = 94; x <= 541; x += 3) move_cursor(pic, cursor_x, saved, x);
    for (int x = 538; x >= 91; x -= 3) move_cursor(pic, cursor_x, saved, x);
    const std::size_t places = (541 - 91) / 3 + 1;
    EXPECT_LE(pic.display_list().size(), kPlotPrimitives + places * (kColumn + 1));
    EXPECT_EQ(pic.Point(91, 310), static_cast<long>(kCursorColour));
    EXPECT_EQ(pic.Point(94, 310), static_cast<long>(kPlotBack));
}

}  // namespace
