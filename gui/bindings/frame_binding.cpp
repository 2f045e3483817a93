#include "gui/bindings/frame_binding.h"

namespace gui {

FrameBinding::FrameBinding(FormView& view, forms::Frame& frame, QWidget* parent)
    : ControlBinding(view, frame, new QGroupBox(parent)), frame_(frame) {
    widget_ = static_cast<QGroupBox*>(widget());
    widget_->setFocusPolicy(Qt::NoFocus);
    widget_->setAutoFillBackground(true);
}

void FrameBinding::show_specific(forms::Prop p) {
    if (p == forms::Prop::Caption) widget_->setTitle(shown_caption(frame_.Caption()));
}

}  // namespace gui
