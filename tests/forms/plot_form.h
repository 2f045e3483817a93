#pragma once
// A form with one picture box set up as the curve plots set theirs: 7800 x 5550 twips, the
// plot background, and a scale of 1000 x 712 units with y running upwards.

#include "forms/form.h"
#include "forms/picture_box.h"

namespace forms_test {

inline constexpr vb::Color kPlotBack = vb::RGB(192, 255, 255);

class PlotForm : public forms::Form {
  public:
    PlotForm() : Form("PlotForm") {
        Picture1.Move(120, 240, 7800, 5550);
        Picture1.set_BackColor(kPlotBack);
        Picture1.Scale(0, 712, 1000, 0);
    }
    forms::PictureBox Picture1{*this, "Picture1"};
};

}  // namespace forms_test
