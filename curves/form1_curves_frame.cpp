#include <algorithm>

#include "curves/form1_curve_frame.h"

namespace curves::form1 {

void clear_plot(forms::PictureBox& p) {
    p.set_Picture("");
    p.Cls();
}

void prepare_plot(forms::PictureBox& p, double width, double height) {
    clear_plot(p);
    p.set_Height(height);
    p.set_Width(width);
    p.Scale(0, 712, 1000, 0);
}

void dashed_vertical(forms::PictureBox& p, double x, int y_from, int y_last, vb::Color colour) {
    for (int y = y_from; y <= y_last; y += 8) p.Line(x, y, x, y + 4, colour);
}

void dashed_horizontal(forms::PictureBox& p, double y, int x_from, int x_last, vb::Color colour) {
    for (int x = x_from; x <= x_last; x += 8) p.Line(x, y, x + 4, y, colour);
}

void print_at(forms::PictureBox& p, double x, double y, const std::string& text) {
    p.set_CurrentX(x);
    p.set_CurrentY(y);
    p.Print(text);
}

namespace {

// The plot scale of prepare_plot, and the gap kept to the picture's edges.
constexpr double kScaleWidth = 1000;
constexpr double kScaleHeight = 712;
constexpr double kGap = 2;
// Room per label beyond the picture's text metrics (see PlotLabels).
constexpr double kLineRoom = 1.4;
constexpr double kWidthRoom = 1.15;

}  // namespace

PlotLabels::Room PlotLabels::inside(double x, double y, double width, double height) const {
    const double left = std::clamp(x, kGap, std::max(kGap, kScaleWidth - width - kGap));
    const double top = std::clamp(y, height + kGap, std::max(height + kGap, kScaleHeight - kGap));
    return {left, top, left + width, top - height};
}

void PlotLabels::print(double x, double y, const std::string& text, Away away) {
    const double width = picture_.TextWidth(text) * kWidthRoom;
    const double height = picture_.TextHeight(text) * kLineRoom;
    // Labels keep a blank's width apart side by side and a quarter line apart one above the
    // other, so that two of them never read as one.
    const double apart_x = picture_.TextWidth(" ");
    const double apart_y = picture_.TextHeight(text) / 4;
    Room room = inside(x, y, width, height);
    // Each move clears one label printed before; a label pushed against the picture's edge
    // stays there.
    for (std::size_t moves = 0; moves <= printed_.size(); ++moves) {
        const auto covered = std::find_if(printed_.begin(), printed_.end(), [&](const Room& r) {
            return room.left < r.right + apart_x && r.left < room.right + apart_x &&
                   room.bottom < r.top + apart_y && r.bottom < room.top + apart_y;
        });
        if (covered == printed_.end()) break;
        room = away == Away::up ? inside(room.left, covered->top + apart_y + height, width, height)
                                : inside(covered->right + apart_x, room.top, width, height);
    }
    printed_.push_back(room);
    // The label stands on the plot's background, half the distance between labels wider on
    // every side: a line it lies on stops short of its glyphs.
    const int width_before = picture_.DrawWidth();
    picture_.set_DrawWidth(1);
    picture_.Line(room.left - apart_x / 2, room.top + apart_y / 2, room.right + apart_x / 2,
                  room.bottom - apart_y / 2, picture_.BackColor(), forms::LineKind::FilledBox);
    picture_.set_DrawWidth(width_before);
    print_at(picture_, room.left, room.top, text);
}

}  // namespace curves::form1
