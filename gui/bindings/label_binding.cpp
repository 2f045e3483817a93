#include "gui/bindings/label_binding.h"

#include "gui/qt_text.h"

namespace gui {

LabelBinding::LabelBinding(FormView& view, forms::Label& label, QWidget* parent)
    : ControlBinding(view, label, new QLabel(parent)), label_(label) {
    widget_ = static_cast<QLabel*>(widget());
    widget_->setTextFormat(Qt::PlainText);
    widget_->setWordWrap(true);
    widget_->setFocusPolicy(Qt::NoFocus);
}

void LabelBinding::show_specific(forms::Prop p) {
    switch (p) {
        case forms::Prop::Caption:
            widget_->setText(from_utf8(label_.Caption()));
            break;
        case forms::Prop::Alignment: {
            Qt::Alignment horizontal = Qt::AlignLeft;
            if (label_.Alignment() == 1) horizontal = Qt::AlignRight;
            if (label_.Alignment() == 2) horizontal = Qt::AlignHCenter;
            widget_->setAlignment(horizontal | Qt::AlignTop);
            break;
        }
        case forms::Prop::BackColor:
            widget_->setAutoFillBackground(label_.BackStyleOpaque());
            break;
        default:
            break;
    }
}

}  // namespace gui
