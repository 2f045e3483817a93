// Typing, Backspace and Delete in an editable combo box follow the caret and the selection, as
// in a text box; Tab and Shift+Tab in a combo box's open list take the highlighted entry and go
// on as from the closed box: real key events on the offscreen platform, what the model then
// holds.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>

#include "app/form1.h"
#include "app/modules.h"
#include "gui/app_shell.h"
#include "gui/qt_runtime.h"
#include "tests/gui/main_window_on_screen.h"

namespace {

class EditableComboKeys : public gui_test::MainWindowOnScreen {
  protected:
    void SetUp() override {
        MainWindowOnScreen::SetUp();
        form->fill_entry_lists();
        view_ = &show();
    }
    QLineEdit* edit_of(forms::Control& control) {
        QWidget* widget = view_->widget(control);
        if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->lineEdit();
        return qobject_cast<QLineEdit*>(widget);
    }

    gui::FormView* view_ = nullptr;
};

// What the operator does to a box holding "600": where the caret or selection is, then a key.
struct Keys {
    const char* what;
    int sel_start;
    int sel_length;  // 0: a caret
    Qt::Key key;
    const char* expected;
};

const Keys kKeys[] = {
    {"8 over the whole text selected", 0, 3, Qt::Key_8, "8"},
    {"8 after the first digit", 1, 0, Qt::Key_8, "6800"},
    {"8 at the start", 0, 0, Qt::Key_8, "8600"},
    {"8 over the middle digit", 1, 1, Qt::Key_8, "680"},
    {"Backspace after the first digit", 1, 0, Qt::Key_Backspace, "00"},
    {"Backspace with the last two selected", 1, 2, Qt::Key_Backspace, "6"},
    {"Delete before the last digit", 2, 0, Qt::Key_Delete, "60"},
    {"Delete with the first two selected", 0, 2, Qt::Key_Delete, "0"},
};

TEST_F(EditableComboKeys, KeysFollowTheCaretAndTheSelectionInComboAndTextBoxAlike) {
    app::Form1& f = *form;
    // The rated primary current (a combo) and the CT serial-number box (a text box).
    forms::Control* boxes[] = {&f.Combo6, &f.Text13};
    for (forms::Control* box : boxes) {
        QLineEdit* edit = edit_of(*box);
        ASSERT_NE(edit, nullptr) << box->Name();
        for (const Keys& k : kKeys) {
            if (box == &f.Combo6)
                f.Combo6.set_Text("600");
            else
                f.Text13.set_Text("600");
            gui_test::settle();  // the program's write shown: the operator acts on it
            edit->setFocus();
            edit->setSelection(k.sel_start, k.sel_length);
            if (k.sel_length == 0) edit->setCursorPosition(k.sel_start);
            QTest::keyClick(edit, k.key);
            const std::string text = box == &f.Combo6 ? f.Combo6.Text() : f.Text13.Text();
            EXPECT_EQ(text, k.expected) << box->Name() << ": " << k.what;
            EXPECT_EQ(edit->text().toStdString(), k.expected) << box->Name() << ": " << k.what;
            // What the combo shows is what the CT record keeps (and stores).
            if (box == &f.Combo6) {
                EXPECT_EQ(f.ct_params[app::ct::rated_ipn], k.expected);
            }
        }
    }
}

TEST_F(EditableComboKeys, TypingGoesOnFromWhereTheCaretWasLeft) {
    app::Form1& f = *form;
    QLineEdit* edit = edit_of(f.Combo6);
    ASSERT_NE(edit, nullptr);
    f.Combo6.set_Text("600");
    edit->setFocus();
    edit->setCursorPosition(1);
    QTest::keyClicks(edit, "25");
    EXPECT_EQ(f.Combo6.Text(), "62500");
    EXPECT_EQ(edit->cursorPosition(), 3);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(f.Combo6.Text(), "6250");
    EXPECT_EQ(edit->cursorPosition(), 3);
}

// A character the box's digit filter removes leaves the caret where it was typed, so the
// operator types on in place: the rated primary current, the CT temperature and the
// conversion temperature, each typed key by key into an empty box.
TEST_F(EditableComboKeys, AFilteredCharacterLeavesTheCaretWhereItWasTyped) {
    app::Form1& f = *form;
    struct Typing {
        int page;
        forms::Control* box;
        const char* keys;
        const char* expected;
        int caret;  // after the last key
    };
    const Typing typings[] = {
        {0, &f.Combo6, "1a00", "100", 3},  {0, &f.Combo6, "6x0y0", "600", 3},
        {0, &f.Text30, "2x5", "25", 2},    {3, &f.Combo13, "2x5", "25", 2},
        {3, &f.Combo13, "-1a5", "-15", 3},
    };
    for (const Typing& t : typings) {
        QLineEdit* edit = edit_of(*t.box);
        ASSERT_NE(edit, nullptr) << t.box->Name();
        f.SSTab1.set_Tab(t.page);
        if (auto* combo = dynamic_cast<forms::ComboBox*>(t.box))
            combo->set_Text("");
        else
            dynamic_cast<forms::TextBox&>(*t.box).set_Text("");
        gui_test::settle();  // the program's write shown: the operator acts on it
        edit->setFocus();
        ASSERT_EQ(edit->text().toStdString(), "") << t.box->Name();
        QTest::keyClicks(edit, t.keys);
        EXPECT_EQ(edit->text().toStdString(), t.expected) << t.box->Name() << " " << t.keys;
        EXPECT_EQ(edit->cursorPosition(), t.caret) << t.box->Name() << " " << t.keys;
    }
    EXPECT_EQ(f.ct_params[app::ct::rated_ipn], "600");
    EXPECT_EQ(f.Combo13.Text(), "-15");
    f.SSTab1.set_Tab(0);
    // In the middle of a text: "6x" typed after the "1" of "100" leaves "16" with the caret
    // behind the 6 (the filter cuts before the rejected character).
    f.Combo6.set_Text("100");
    QLineEdit* edit = edit_of(f.Combo6);
    edit->setFocus();
    edit->setCursorPosition(1);
    QTest::keyClicks(edit, "6x");
    EXPECT_EQ(f.Combo6.Text(), "16");
    EXPECT_EQ(edit->cursorPosition(), 2);
}

}  // namespace

namespace {

// The operator opens a box's list, moves the highlight down one entry and presses Tab (or
// Shift+Tab): the list closes, the box takes the entry (the program's own handling stores it)
// and the focus goes on to the control that Tab reaches from the closed box.
TEST_F(EditableComboKeys, TabInTheOpenListTakesTheHighlightedEntryAndGoesOn) {
    app::Form1& f = *form;
    app::set_app_path();
    f.restore_settings();  // from here on the boxes store what they are given
    struct Case {
        const char* what;
        forms::ComboBox* box;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int start;            // the entry chosen before
        const char* section;  // where the program stores the box's value
        const char* stored_key;
    };
    const Case cases[] = {
        {"Tab in the rated primary current (editable)", &f.Combo6, Qt::Key_Tab, Qt::NoModifier, 1,
         "CTipn", "CTipn"},
        {"Shift+Tab in the rated primary current", &f.Combo6, Qt::Key_Backtab, Qt::ShiftModifier, 1,
         "CTipn", "CTipn"},
        {"Tab in the rated frequency (a pick list)", &f.Combo8, Qt::Key_Tab, Qt::NoModifier, 0,
         "CTFrq", "Frq"},
        {"Shift+Tab in the rated frequency", &f.Combo8, Qt::Key_Backtab, Qt::ShiftModifier, 0,
         "CTFrq", "Frq"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view_->window()->activateWindow();
        ASSERT_TRUE(gui_test::wait_until([&] { return view_->window()->isActiveWindow(); }));
        gui_test::settle();
        auto* combo = qobject_cast<QComboBox*>(view_->widget(*c.box));
        ASSERT_NE(combo, nullptr);
        c.box->set_ListIndex(c.start);
        // Where Tab goes from the closed box.
        combo->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(view_->window()->windowHandle(), c.key, c.modifiers);
        QWidget* next = QApplication::focusWidget();
        ASSERT_NE(next, nullptr);
        ASSERT_FALSE(combo->isAncestorOf(next) || next == combo);

        combo->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(combo->hasFocus());
        combo->showPopup();
        ASSERT_TRUE(combo->view()->isVisible());
        QTest::keyClick(combo->view(), Qt::Key_Down);
        const std::string highlighted =
            combo->view()->currentIndex().data().toString().toStdString();
        ASSERT_EQ(highlighted, c.box->List(c.start + 1));
        QTest::keyClick(combo->view(), c.key, c.modifiers);
        // The focus has gone on at once (the offscreen platform then hands the keyboard to the
        // closed list's window for a while: the window takes it back for the next case).
        EXPECT_EQ(QApplication::focusWidget(), next);
        EXPECT_EQ(f.ActiveControl(), view_->control_of(next));
        gui_test::settle();
        EXPECT_FALSE(combo->view()->isVisible());
        EXPECT_EQ(c.box->Text(), highlighted);
        EXPECT_EQ(combo->currentText().toStdString(), highlighted);
        EXPECT_EQ(stored(c.section, c.stored_key), highlighted);
    }
}

}  // namespace
