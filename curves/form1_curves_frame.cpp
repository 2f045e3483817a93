#include "curves/form1_curve_frame.h"

namespace curves::form1 {

void prepare_plot(forms::PictureBox& p, double width, double height) {
    p.set_Picture("");
    p.Cls();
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

}  // namespace curves::form1
