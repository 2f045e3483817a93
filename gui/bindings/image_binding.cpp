#include "gui/bindings/image_binding.h"

#include "gui/bindings/picture_box_binding.h"

namespace gui {

ImageBinding::ImageBinding(FormView& view, forms::Image& image, QWidget* parent)
    : ControlBinding(view, image, new QLabel(parent)), image_(image) {
    label_ = static_cast<QLabel*>(widget());
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setFocusPolicy(Qt::NoFocus);
}

void ImageBinding::show_specific(forms::Prop p) {
    if (p == forms::Prop::Picture) label_->setPixmap(load_picture(image_.Picture()));
    if (p == forms::Prop::Stretch) label_->setScaledContents(image_.Stretch());
}

}  // namespace gui
