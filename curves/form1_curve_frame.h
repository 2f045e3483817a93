#pragma once
// The frame shared by every curve plot: the picture cleared, sized and scaled (x 0 ... 1000 from
// left to right, y 0 ... 712 from bottom to top), and the dashed lines of its grids.

#include <string>
#include <vector>

#include "forms/picture_box.h"
#include "vb/vb.h"

namespace curves::form1 {

inline constexpr vb::Color kPlotBackground = vb::RGB(192, 255, 255);
inline constexpr vb::Color kGridLine = vb::RGB(23, 145, 232);
inline constexpr vb::Color kFrameLine = vb::RGB(0, 125, 141);
inline constexpr vb::Color kCurveLine = vb::RGB(23, 0, 232);
inline constexpr vb::Color kPointDot = vb::RGB(94, 158, 217);

// Empties the picture: no picture loaded, nothing drawn.
void clear_plot(forms::PictureBox& p);

// Clears the picture (as clear_plot), sizes it in twips and sets the plot scale.
void prepare_plot(forms::PictureBox& p, double width, double height);

// Dashes 4 units long every 8 units from the low end: at x from y_from while y <= y_last, or
// at y from x_from while x <= x_last.
void dashed_vertical(forms::PictureBox& p, double x, int y_from, int y_last, vb::Color colour);
void dashed_horizontal(forms::PictureBox& p, double y, int x_from, int x_last, vb::Color colour);

// Text with its top-left corner at (x, y).
void print_at(forms::PictureBox& p, double x, double y, const std::string& text);

// The labels of one plot (tick labels and axis titles), each printed whole inside the picture,
// clear of the labels printed before it and of the lines drawn before it. A label goes to its
// top-left corner (x, y) as the plot gives it, moved just inside the picture's edges, then,
// where it would come near a label already printed, away from it: up (labels of the vertical
// axis) or to the right (labels of the horizontal axis). It is printed on a patch of the
// picture's background, so that no line drawn before it runs through it: a plot prints its
// labels after its grid and frame. The front end draws them in a font whose lines are up to
// 4/3 of the em that the picture's text metrics count, and whose digits are a little wider:
// the room taken per label allows for that.
class PlotLabels {
  public:
    enum class Away { up, right };
    explicit PlotLabels(forms::PictureBox& picture) : picture_(picture) {}
    void print(double x, double y, const std::string& text, Away away);

  private:
    struct Room {
        double left, top, right, bottom;  // plot units, y upwards: top > bottom
    };
    Room inside(double x, double y, double width, double height) const;

    forms::PictureBox& picture_;
    std::vector<Room> printed_;
};

}  // namespace curves::form1
