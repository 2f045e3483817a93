#include "gui/bindings/progress_bar_binding.h"

#include <cmath>

#include "gui/draw_now.h"

namespace gui {

ProgressBarBinding::ProgressBarBinding(FormView& view, forms::ProgressBar& bar, QWidget* parent)
    : ControlBinding(view, bar, new QProgressBar(parent)), bar_(bar) {
    widget_ = static_cast<QProgressBar*>(widget());
    widget_->setRange(0, kSteps);
    widget_->setTextVisible(false);
    widget_->setFocusPolicy(Qt::NoFocus);
}

void ProgressBarBinding::show_specific(forms::Prop p) {
    if (p != forms::Prop::Value && p != forms::Prop::Range) return;
    const double span = bar_.Max() - bar_.Min();
    double share = span > 0 ? (bar_.Value() - bar_.Min()) / span : 0.0;
    if (!std::isfinite(share)) share = 0.0;
    share = std::clamp(share, 0.0, 1.0);
    widget_->setValue(static_cast<int>(std::lround(share * kSteps)));
    if (widget_->isVisible()) draw_window_now(*widget_->window());
}

}  // namespace gui
