#include "gui/bindings/button_bindings.h"

namespace gui {

namespace {

// A tick box that takes a click anywhere in the control's rectangle, as the original's boxes
// do (a box may be much wider than its square and caption), not only on the square and caption.
class WholeRectangleCheckBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

CommandButtonBinding::CommandButtonBinding(FormView& view, forms::CommandButton& button,
                                           QWidget* parent)
    : ControlBinding(view, button, new QPushButton(parent)), button_(button) {
    widget_ = static_cast<QPushButton*>(widget());
    widget_->setFocusPolicy(Qt::StrongFocus);
    widget_->setAutoDefault(false);
    QObject::connect(widget_, &QPushButton::clicked, widget_, [this] { button_.user_click(); });
}

void CommandButtonBinding::show_specific(forms::Prop p) {
    // The button keeps "&" as its access-key mark, as the original did.
    if (p == forms::Prop::Caption) widget_->setText(shown_caption(button_.Caption()));
}

CheckBoxBinding::CheckBoxBinding(FormView& view, forms::CheckBox& check, QWidget* parent)
    : ControlBinding(view, check, new WholeRectangleCheckBox(parent)), check_(check) {
    widget_ = static_cast<QCheckBox*>(widget());
    widget_->setFocusPolicy(Qt::StrongFocus);
    widget_->setTristate(true);
    QObject::connect(widget_, &QCheckBox::clicked, widget_, [this] {
        check_.user_click();
        resync(forms::Prop::Value);
    });
}

void CheckBoxBinding::show_specific(forms::Prop p) {
    switch (p) {
        case forms::Prop::Caption:
            widget_->setText(shown_caption(check_.Caption()));
            break;
        case forms::Prop::Value: {
            const int value = check_.Value();
            widget_->setCheckState(value == 1   ? Qt::Checked
                                   : value == 2 ? Qt::PartiallyChecked
                                                : Qt::Unchecked);
            break;
        }
        case forms::Prop::BackColor:
            widget_->setAutoFillBackground(true);
            break;
        default:
            break;
    }
}

OptionButtonBinding::OptionButtonBinding(FormView& view, forms::OptionButton& option,
                                         QWidget* parent)
    : ControlBinding(view, option, new QRadioButton(parent)), option_(option) {
    widget_ = static_cast<QRadioButton*>(widget());
    widget_->setFocusPolicy(Qt::StrongFocus);
    // The model clears the other buttons of the group; Qt must not do it on its own.
    widget_->setAutoExclusive(false);
    QObject::connect(widget_, &QRadioButton::clicked, widget_, [this] {
        option_.user_click();
        resync(forms::Prop::Value);
    });
}

void OptionButtonBinding::show_specific(forms::Prop p) {
    switch (p) {
        case forms::Prop::Caption:
            widget_->setText(shown_caption(option_.Caption()));
            break;
        case forms::Prop::Value:
            widget_->setChecked(option_.Value());
            break;
        case forms::Prop::BackColor:
            widget_->setAutoFillBackground(true);
            break;
        default:
            break;
    }
}

}  // namespace gui
