#pragma once
// A picture box: background colour, its picture at natural size, then the model's display list
// painted in order (user units through each primitive's scale; xor and invert overlays with the
// matching raster operation). Controls placed into the box are its children. What is painted
// is kept (gui/bindings/canvas_widget.h).

#include <QPixmap>
#include <QRect>
#include <span>

#include "forms/picture_box.h"
#include "gui/control_binding.h"

namespace gui {

class PictureBoxBinding : public ControlBinding {
  public:
    PictureBoxBinding(FormView& view, forms::PictureBox& box, QWidget* parent);
    bool click_on_release() const override { return true; }
    bool takes_focus() const override { return false; }

  protected:
    void show_specific(forms::Prop p) override;
    std::vector<forms::Prop> specific_props() const override {
        return {forms::Prop::Picture, forms::Prop::Drawing};
    }

  private:
    forms::PictureBox& box_;
};

// Paints a display list onto `image` (the box's inside, pixels).
void paint_display_list(QImage& image, const forms::DisplayList& list);
// Paints some primitives of a list, in order, over what `image` holds.
void paint_primitives(QImage& image, std::span<const forms::Primitive> items);
// The pixels that painting p may touch (its pen's reach and the text's glyphs included).
QRect painted_area(const forms::Primitive& p);

// The picture a Picture property names: a file path (read at once: the file may be a temporary
// one that goes away right after). A null pixmap when it cannot be read.
QPixmap load_picture(const std::string& picture);
// A picture box's picture: the bytes the model holds, else the file its Picture names.
QPixmap load_picture(const forms::PictureBox& box);

}  // namespace gui
