#include "gui/bindings/text_box_binding.h"

#include "gui/bindings/line_edit_caret.h"
#include "gui/qt_text.h"

namespace gui {

TextBoxBinding::TextBoxBinding(FormView& view, forms::TextBox& box, QWidget* parent)
    : ControlBinding(view, box, new QLineEdit(parent)), box_(box) {
    edit_ = static_cast<QLineEdit*>(widget());
    edit_->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this](const QString& text) {
        box_.user_set_text(to_utf8(text), edit_->cursorPosition());
        resync(forms::Prop::Text);
    });
    QObject::connect(edit_, &QLineEdit::selectionChanged, edit_, [this] { selection_to_model(); });
    QObject::connect(edit_, &QLineEdit::cursorPositionChanged, edit_,
                     [this] { selection_to_model(); });
}

bool TextBoxBinding::type_characters(const std::string& utf8) {
    selection_to_model();
    box_.user_type(utf8);
    resync(forms::Prop::Text);
    return true;
}

void TextBoxBinding::selection_to_model() {
    const EditCaret caret = caret_of(*edit_);
    if (caret.start != box_.SelStart() || caret.length != box_.SelLength()) {
        box_.user_select(caret.start, caret.length);
    }
}

void TextBoxBinding::show_specific(forms::Prop p) {
    switch (p) {
        case forms::Prop::Text: {
            const QString text = from_utf8(box_.Text());
            if (edit_->text() != text) edit_->setText(text);
            [[fallthrough]];
        }
        case forms::Prop::SelStart:
        case forms::Prop::SelLength:
            if (box_.SelLength() > 0)
                edit_->setSelection(box_.SelStart(), box_.SelLength());
            else
                edit_->setCursorPosition(box_.SelStart());
            break;
        case forms::Prop::Locked:
            edit_->setReadOnly(box_.Locked());
            break;
        case forms::Prop::Alignment: {
            Qt::Alignment horizontal = Qt::AlignLeft;
            if (box_.Alignment() == 1) horizontal = Qt::AlignRight;
            if (box_.Alignment() == 2) horizontal = Qt::AlignHCenter;
            edit_->setAlignment(horizontal | Qt::AlignVCenter);
            break;
        }
        default:
            break;
    }
}

}  // namespace gui
