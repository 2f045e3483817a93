#include "gui/bindings/text_box_binding.h"

#include <QEvent>
#include <QSignalBlocker>
#include <functional>
#include <utility>

#include "gui/bindings/line_edit_caret.h"
#include "gui/qt_text.h"

namespace gui {

namespace {

// Runs `before` ahead of the operator's input to the widget it watches (keys, the mouse, an
// input method), before the widget itself handles it.
class BeforeOperatorInput : public QObject {
  public:
    BeforeOperatorInput(QWidget& widget, std::function<void()> before)
        : before_(std::move(before)) {
        widget.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        (void)watched;
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::InputMethod:
                before_();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    std::function<void()> before_;
};

}  // namespace

TextBoxBinding::TextBoxBinding(FormView& view, forms::TextBox& box, QWidget* parent)
    : ControlBinding(view, box, new QLineEdit(parent)), box_(box) {
    edit_ = static_cast<QLineEdit*>(widget());
    edit_->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this](const QString& text) {
        box_.user_set_text(to_utf8(text), edit_->cursorPosition());
        resync_edit();
    });
    QObject::connect(edit_, &QLineEdit::selectionChanged, edit_, [this] { selection_to_model(); });
    QObject::connect(edit_, &QLineEdit::cursorPositionChanged, edit_,
                     [this] { selection_to_model(); });
    // The operator edits what the program wrote, never what the box showed before it.
    input_watch_ = std::make_unique<BeforeOperatorInput>(*edit_, [this] {
        if (text_due_) show_text_now();
    });
}

bool TextBoxBinding::type_characters(const std::string& utf8) {
    // The keys go to what the program wrote: a showing still due is made first.
    if (text_due_) show_text_now();
    selection_to_model();
    box_.user_type(utf8);
    resync_edit();
    return true;
}

void TextBoxBinding::resync_edit() {
    operator_edit_ = true;
    resync(forms::Prop::Text);
    operator_edit_ = false;
}

void TextBoxBinding::show_text(bool later) {
    if (!later) {
        show_text_now();
        return;
    }
    if (text_due_) return;
    text_due_ = true;
    QMetaObject::invokeMethod(
        &text_receiver_,
        [this] {
            if (text_due_ && widget() != nullptr) show_text_now();
        },
        Qt::QueuedConnection);
}

void TextBoxBinding::show_text_now() {
    text_due_ = false;
    text_shown_ = true;
    // What the widget does meanwhile is the program's, not the operator's.
    const QSignalBlocker block(edit_);
    const QString text = from_utf8(box_.Text());
    if (edit_->text() != text) edit_->setText(text);
    // Touched only when it moved: the same text and caret leave the box unpainted.
    const EditCaret caret = caret_of(*edit_);
    if (caret.start != box_.SelStart() || caret.length != box_.SelLength()) {
        show_caret(*edit_, {box_.SelStart(), box_.SelLength()});
    }
}

void TextBoxBinding::selection_to_model() {
    const EditCaret caret = caret_of(*edit_);
    if (caret.start != box_.SelStart() || caret.length != box_.SelLength()) {
        box_.user_select(caret.start, caret.length);
    }
}

void TextBoxBinding::show_specific(forms::Prop p) {
    switch (p) {
        case forms::Prop::Text:
        case forms::Prop::SelStart:
        case forms::Prop::SelLength:
            // A new widget shows its text at once, before it is first painted.
            show_text(text_shown_ && !operator_edit_);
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
