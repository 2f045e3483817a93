#include "gui/control_binding.h"

#include <QPalette>
#include <QSignalBlocker>

#include "gui/form_view.h"
#include "gui/qt_style.h"
#include "gui/qt_text.h"

namespace gui {

using forms::Prop;

ControlBinding::ControlBinding(FormView& view, forms::Control& control, QWidget* widget)
    : view_(&view), control_(&control), widget_(widget) {}

ControlBinding::~ControlBinding() {
    // The widget may already be gone with its parent; otherwise it goes once the loop runs,
    // never from inside one of its own event handlers.
    if (widget_) {
        widget_->hide();
        widget_->deleteLater();
    }
}

QWidget* ControlBinding::child_host(int page) {
    (void)page;
    return control_->IsContainer() ? widget_.data() : nullptr;
}

void ControlBinding::operator_click(QPoint pos) {
    (void)pos;
    control_->user_click();
}

bool ControlBinding::type_characters(const std::string& utf8) {
    (void)utf8;
    return false;
}

void ControlBinding::show_property(Prop p) {
    if (!widget_) return;
    const QSignalBlocker block(widget_.data());
    std::vector<QSignalBlocker> part_blocks;
    part_blocks.reserve(parts_.size());
    for (QWidget* part : parts_) part_blocks.emplace_back(part);

    switch (p) {
        case Prop::Left:
        case Prop::Top:
        case Prop::Width:
        case Prop::Height:
            show_geometry();
            break;
        case Prop::Visible:
            widget_->setVisible(control_->Visible());
            break;
        case Prop::Enabled:
            widget_->setEnabled(control_->Enabled());
            break;
        case Prop::ForeColor:
        case Prop::BackColor:
            show_colors();
            break;
        case Prop::Font:
            widget_->setFont(to_qfont(control_->Font()));
            break;
        case Prop::ToolTipText:
            widget_->setToolTip(from_utf8(control_->ToolTipText()));
            break;
        default:
            break;
    }
    show_specific(p);
}

void ControlBinding::show_all() {
    for (Prop p : {Prop::Left, Prop::Font, Prop::ForeColor, Prop::Enabled, Prop::ToolTipText}) {
        show_property(p);
    }
    for (Prop p : specific_props()) show_property(p);
    show_property(Prop::Visible);
}

void ControlBinding::show_geometry() {
    widget_->setGeometry(
        twips_rect(control_->Left(), control_->Top(), control_->Width(), control_->Height()));
}

void ControlBinding::show_colors() {
    const QColor fore = to_qcolor(control_->ForeColor());
    const QColor back = to_qcolor(control_->BackColor());
    QPalette palette = widget_->palette();
    // Backgrounds are the same in every state; texts only in the enabled ones.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        set_enabled_text_color(palette, role, fore);
    }
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::Base, back);
    palette.setColor(QPalette::Button, back);
    widget_->setPalette(palette);
}

QString shown_caption(const std::string& caption) {
    QString text = from_utf8(caption);
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

}  // namespace gui
