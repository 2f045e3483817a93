// The hot keys and the test panels on screen: key releases and mouse moves that Qt delivers to
// the main window's widgets reach the window's handlers, so F3 and Tab turn the page shown by the
// tab bar and a mouse move over a panel selects it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <cstdlib>

#include "app/form1.h"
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
