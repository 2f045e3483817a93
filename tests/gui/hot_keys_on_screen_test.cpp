// The hot keys and the test panels on screen: key releases and mouse moves that Qt delivers to
// the main window's widgets reach the window's handlers, so F3 and Tab turn the page shown by the
// tab bar and a mouse move over a panel selects it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>
#include <cstdlib>

#include "app/form1.h"
#include "app/modules.h"
#include "tests/gui/main_window_on_screen.h"

namespace {

using HotKeysOnScreen = gui_test::MainWindowOnScreen;

void send_key(QObject* target, QEvent::Type type, int qt_key) {
    QKeyEvent event(type, qt_key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void press_and_release(QObject* target, int qt_key) {
    send_key(target, QEvent::KeyPress, qt_key);
    send_key(target, QEvent::KeyRelease, qt_key);
}

void move_mouse_over(QWidget* widget, QPoint at) {
    QMouseEvent event(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

QTabBar* tab_bar(gui::FormView& view) {
    return view.window()->findChild<QTabBar*>();
}

TEST_F(HotKeysOnScreen, F3AndTabReleasedOnTheWindowTurnThePageShown) {
    form->yjbm = 3;
    gui::FormView& view = show();
    QTabBar* bar = tab_bar(view);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->currentIndex(), 0);

    // F3 with the focus in an entry box: the first release does nothing, the second turns.
    QWidget* entry = view.widget(form->Text12);
    ASSERT_NE(entry, nullptr);
    press_and_release(entry, Qt::Key_F3);
    EXPECT_EQ(form->SSTab1.Tab(), 0);
    press_and_release(entry, Qt::Key_F3);
    EXPECT_EQ(form->SSTab1.Tab(), 1);
    EXPECT_EQ(bar->currentIndex(), 1);

    // Tab released on the tab bar, which has the focus.
    form->SSTab1.SetFocus();
    send_key(bar, QEvent::KeyRelease, Qt::Key_Tab);
    EXPECT_EQ(form->SSTab1.Tab(), 2);
    EXPECT_EQ(bar->currentIndex(), 2);
}

// The operator's keyboard on the real widgets: the window started as far as its settings (the
// settings file writable), shown and active, the keyboard focus put into a box with a click.
class TabKeysOnScreen : public gui_test::MainWindowOnScreen {
  protected:
    void SetUp() override {
        MainWindowOnScreen::SetUp();
        form->yjbm = 3;
        form->fill_entry_lists();
        app::set_app_path();
        form->restore_settings();
        view_ = &show();
        view_->window()->activateWindow();
        ASSERT_TRUE(gui_test::wait_until([&] { return view_->window()->isActiveWindow(); }));
    }
    QLineEdit* edit_of(forms::Control& control) {
        QWidget* widget = view_->widget(control);
        if (auto* combo = qobject_cast<QComboBox*>(widget)) return combo->lineEdit();
        return qobject_cast<QLineEdit*>(widget);
    }
    // Whether the keyboard focus is in the box (an editable list box keeps it for its editor).
    static bool focus_in(QLineEdit* edit) {
        QWidget* focus = QApplication::focusWidget();
        return focus != nullptr && (focus == edit || focus == edit->parentWidget());
    }
    // One Tab: the keyboard focus goes on to another control (the window itself is no stop).
    void tab_out_of(QLineEdit* edit) {
        press_tab();
        EXPECT_FALSE(focus_in(edit));
        EXPECT_NE(QApplication::focusWidget(), view_->window());
        EXPECT_NE(view_->control_of(QApplication::focusWidget()), nullptr);
    }
    // A click into the box, its text selected.
    void click_into(QLineEdit* edit) {
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(4, edit->height() / 2));
        ASSERT_TRUE(focus_in(edit));
        edit->selectAll();
    }
    // Tab pressed and released as a keyboard sends them: each to the widget that has the
    // keyboard focus at that moment (the press moves the focus on).
    static void press_tab() {
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Tab);
    }

    gui::FormView* view_ = nullptr;
};

// A box left with Tab runs its LostFocus handling as when left with the mouse: the winding
// number typed is stored.
TEST_F(TabKeysOnScreen, ABoxLeftWithTabRunsItsLostFocus) {
    app::Form1& f = *form;
    QLineEdit* winding = edit_of(f.Combo20[0]);
    ASSERT_NE(winding, nullptr);
    click_into(winding);
    QTest::keyClick(winding, Qt::Key_7);
    ASSERT_EQ(f.Combo20[0].Text(), "7");
    EXPECT_EQ(stored("CTwind", "wind"), "");  // stored on leaving the box
    tab_out_of(winding);
    EXPECT_FALSE(focus_in(winding));
    EXPECT_EQ(stored("CTwind", "wind"), "7");
}

// Tab after Tab walks the focus through the page's boxes onto the tab strip: the release that
// lands there turns the page, every time.
TEST_F(TabKeysOnScreen, TabOntoTheTabStripTurnsThePage) {
    QTabBar* bar = tab_bar(*view_);
    ASSERT_NE(bar, nullptr);
    click_into(edit_of(form->Combo20[0]));
    int onto_the_strip = 0;
    for (int press = 0; press < 48; ++press) {
        press_tab();
        if (QApplication::focusWidget() == bar) {
            ++onto_the_strip;
            EXPECT_EQ(form->SSTab1.Tab(), onto_the_strip % 8) << "press " << press;
        }
    }
    ASSERT_GT(onto_the_strip, 0);
    EXPECT_EQ(form->SSTab1.Tab(), onto_the_strip % 8);
    EXPECT_EQ(bar->currentIndex(), form->SSTab1.Tab());
}

TEST_F(HotKeysOnScreen, AMouseMoveOverAPanelSelectsItAndItsCaptionGrows) {
    gui::FormView& view = show();
    form->SSTab1.set_Tab(3);
    auto* panel = qobject_cast<QGroupBox*>(view.widget(form->Frame17));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    const int regular = panel->font().pixelSize();

    move_mouse_over(panel, QPoint(panel->width() - 10, panel->height() - 10));
    EXPECT_EQ(form->panel_demag, 1);
    EXPECT_TRUE(form->Command15.Enabled());
    EXPECT_FALSE(form->Command17.Enabled());
    EXPECT_TRUE(panel->font().bold());
    EXPECT_GT(panel->font().pixelSize(), regular);
    EXPECT_EQ(panel->palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_FALSE(view.widget(form->Command17)->isEnabled());
    EXPECT_TRUE(gui_test::save_screenshot(*view.window(), folder.path() / "panel_page.png"));
    if (const char* keep = std::getenv("ZEM_KEEP_SCREENSHOT")) {
        gui_test::save_screenshot(*view.window(), keep);
    }

    // Over a button inside another panel: the button's surface, not the panel's.
    QWidget* start_button = view.widget(form->Command10);
    ASSERT_NE(start_button, nullptr);
    move_mouse_over(start_button, QPoint(5, 5));
    EXPECT_EQ(form->panel_rct, 0);
    move_mouse_over(view.widget(form->Frame16), QPoint(10, 200));
    EXPECT_EQ(form->panel_rct, 1);
    EXPECT_EQ(form->panel_demag, 0);
}

}  // namespace
