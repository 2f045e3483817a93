#include "gui/bindings/combo_box_binding.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "gui/bindings/line_edit_caret.h"
#include "gui/form_view.h"
#include "gui/qt_text.h"

namespace gui {

namespace {

// A combo box whose drop-down list (a window of its own, with its view and model links) is made
// when it is first opened, in the box's font as it is then. QComboBox makes it on every change
// of font, which each box gets when it is shown: for the main window's dozens of boxes, most
// never opened, milliseconds of start-up.
//
// The wheel turns the box's choice only while the box has the focus: a notch over a box the
// pointer merely crosses goes on to what lies beneath, and no value the operator never chose is
// taken (and stored).
//
// The open list starts on the entry the box shows (none when it shows none of them), whatever
// the box's list position: a text the program wrote without one leaves that position on no
// entry, and Qt's list would then take its first entry for the current one. Tab, Shift+Tab,
// Return and Enter in the open list close it and take the entry the operator moved to (and Tab
// and Shift+Tab go on to the next or previous control, as they do from the closed box); left
// where it opened, the list takes nothing and the box keeps what it showed.
class ComboBoxWidget : public QComboBox {
  public:
    using QComboBox::QComboBox;

    void showPopup() override {
        QComboBox::showPopup();
        if (!list_watched_) {
            view()->installEventFilter(this);
            list_watched_ = true;
        }
        start_on_shown_entry();
    }

  protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange && !list_made()) {
            QWidget::changeEvent(event);  // the box's own share: it is laid out and drawn anew
            return;
        }
        QComboBox::changeEvent(event);
    }

    void wheelEvent(QWheelEvent* event) override {
        if (!hasFocus()) {
            event->ignore();
            return;
        }
        QComboBox::wheelEvent(event);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view() && event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
                case Qt::Key_Tab:
                    leave_list();
                    focusNextPrevChild(true);
                    return true;
                case Qt::Key_Backtab:
                    leave_list();
                    focusNextPrevChild(false);
                    return true;
                case Qt::Key_Return:
                case Qt::Key_Enter:
                    leave_list();
                    return true;
                default:
                    break;
            }
        }
        return QComboBox::eventFilter(watched, event);
    }

  private:
    // The row of the entry the box shows: its list position when that entry is what it shows,
    // else the first entry of the same text; -1 for none.
    int shown_row() const {
        const QString shown = lineEdit() != nullptr ? lineEdit()->text() : currentText();
        if (currentIndex() >= 0 && itemText(currentIndex()) == shown) return currentIndex();
        return findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive);
    }

    void start_on_shown_entry() {
        const int row = shown_row();
        const QModelIndex start =
            row >= 0 ? model()->index(row, modelColumn(), rootModelIndex()) : QModelIndex();
        // Set through the view (not its selection model alone), so that the view, once it has
        // the focus, keeps this start and does not move to its first entry.
        view()->setCurrentIndex(start);
        opened_on_ = start;
    }

    // Closes the list; the entry the operator moved to is taken, as a click on it would be.
    void leave_list() {
        const QModelIndex highlighted = view()->currentIndex();
        hidePopup();
        const bool moved = highlighted.isValid() && highlighted != QModelIndex(opened_on_);
        if (moved && (highlighted.flags() & Qt::ItemIsEnabled)) {
            setCurrentIndex(highlighted.row());
            Q_EMIT activated(highlighted.row());
        }
    }

    // The list's window is the box's only direct child that is a frame (the entry line is not).
    bool list_made() const {
        return findChild<QFrame*>(QString(), Qt::FindDirectChildrenOnly) != nullptr;
    }

    bool list_watched_ = false;
    QPersistentModelIndex opened_on_;  // the entry the open list started on
};

}  // namespace

ComboBoxBinding::ComboBoxBinding(FormView& view, forms::ComboBox& combo, QWidget* parent)
    : ControlBinding(view, combo, new ComboBoxWidget(parent)), combo_(combo) {
    box_ = static_cast<QComboBox*>(widget());
    box_->setFocusPolicy(Qt::StrongFocus);
    box_->setInsertPolicy(QComboBox::NoInsert);
    box_->setMaxVisibleItems(20);
    QObject::connect(box_, &QComboBox::activated, box_, [this](int index) {
        combo_.user_select(index);
        resync(forms::Prop::ListIndex);
    });
    show_style();
    made_ = true;
}

void ComboBoxBinding::show_style() {
    const bool editable = combo_.editable();
    if (box_->isEditable() == editable) return;
    if (editable && !made_) {
        // A new box gets its entry line as setEditable would give it, without making the
        // drop-down list's window, which waits until the list is first opened (most boxes of
        // the main window never are).
        auto* line = new QLineEdit(box_);
        line->setPalette(box_->palette());
        box_->setLineEdit(line);
    } else {
        box_->setEditable(editable);
    }
    if (!editable) return;
    QLineEdit* edit = box_->lineEdit();
    add_part(edit);
    view().watch_part(edit, this);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [this, edit](const QString& text) {
        combo_.user_set_text(to_utf8(text), edit->cursorPosition());
        resync(forms::Prop::Text);
    });
}

bool ComboBoxBinding::type_characters(const std::string& utf8) {
    if (!combo_.editable()) return false;
    if (QLineEdit* edit = box_->lineEdit()) {
        // The caret and selection the operator left go to the model before the keys do.
        const EditCaret caret = caret_of(*edit);
        if (caret.start != combo_.SelStart() || caret.length != combo_.SelLength()) {
            combo_.user_select_text(caret.start, caret.length);
        }
    }
    combo_.user_type(utf8);
    resync(forms::Prop::Text);
    return true;
}

void ComboBoxBinding::show_items() {
    const std::vector<std::string>& items = combo_.items();
    const int count = static_cast<int>(items.size());
    // The items the box already shows in order stay (a list filled by AddItem grows at its
    // end); from the first that differs on, the box is made anew.
    int same = 0;
    const int shown = box_->count();
    while (same < shown && same < count &&
           box_->itemText(same) == from_utf8(items[static_cast<std::size_t>(same)])) {
        ++same;
    }
    if (same < shown || same < count) {
        if (same == 0) box_->clear();
        while (box_->count() > same) box_->removeItem(box_->count() - 1);
        QStringList rest;
        for (int i = same; i < count; ++i) rest << from_utf8(items[static_cast<std::size_t>(i)]);
        box_->addItems(rest);
    }
    show_selection();
}

void ComboBoxBinding::show_selection() {
    if (box_->currentIndex() != combo_.ListIndex()) box_->setCurrentIndex(combo_.ListIndex());
    if (QLineEdit* edit = box_->lineEdit()) {
        const QSignalBlocker block(edit);
        const QString text = from_utf8(combo_.Text());
        if (edit->text() != text) edit->setText(text);
        show_caret(*edit, {combo_.SelStart(), combo_.SelLength()});
    }
}

void ComboBoxBinding::show_specific(forms::Prop p) {
    switch (p) {
        case forms::Prop::Style:
            show_style();
            show_items();
            break;
        case forms::Prop::List:
            show_items();
            break;
        case forms::Prop::ListIndex:
        case forms::Prop::Text:
        case forms::Prop::SelStart:
            show_selection();
            break;
        case forms::Prop::Locked:
            if (QLineEdit* edit = box_->lineEdit()) edit->setReadOnly(combo_.Locked());
            break;
        default:
            break;
    }
}

}  // namespace gui
