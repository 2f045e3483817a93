// The main window's key-state queries (Caps Lock, Num Lock, F2, F3) read the keyboard as the
// front end sees it: real key events, on the offscreen platform.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include "app/form1.h"
#include "gui/key_state_tracker.h"
#include "gui_test_support.h"

namespace {

// A key event as the X11 window system delivers it: with its modifier state (locks included).
void send_x11_key(QWidget& target, QEvent::Type type, Qt::Key key, quint32 state) {
    QKeyEvent event(type, key, Qt::NoModifier, 66, 0, state);
    QCoreApplication::sendEvent(&target, &event);
}

TEST(KeyStates, HeldFunctionKeysAndTheLocksReadAsTheKeyboardHasThem) {
    gui_test::ensure_application();
    QWidget window;
    window.show();
    app::Form1 form;
    {
        const gui::KeyStateTracker tracker;
        EXPECT_FALSE(form.F2());
        QTest::keyPress(&window, Qt::Key_F2);
        EXPECT_TRUE(form.F2());
        EXPECT_FALSE(form.F3());
        QTest::keyPress(&window, Qt::Key_F3);
        QTest::keyRelease(&window, Qt::Key_F2);
        EXPECT_FALSE(form.F2());
        EXPECT_TRUE(form.F3());
        QTest::keyRelease(&window, Qt::Key_F3);
        EXPECT_FALSE(form.F3());

        // Without the window system's state, each press of a lock key turns it over.
        EXPECT_FALSE(form.CapsLock());
        QTest::keyClick(&window, Qt::Key_CapsLock);
        EXPECT_TRUE(form.CapsLock());
        QTest::keyClick(&window, Qt::Key_NumLock);
        EXPECT_TRUE(form.NumLock());
        QTest::keyClick(&window, Qt::Key_CapsLock);
        EXPECT_FALSE(form.CapsLock());

        // With it, every key tells the locks as they are (X11: Lock 0x02, Mod2 0x10).
        send_x11_key(window, QEvent::KeyPress, Qt::Key_A, 0x02);
        EXPECT_TRUE(form.CapsLock());
        EXPECT_FALSE(form.NumLock());
        send_x11_key(window, QEvent::KeyRelease, Qt::Key_A, 0x12);
        EXPECT_TRUE(form.NumLock());
        send_x11_key(window, QEvent::KeyPress, Qt::Key_CapsLock, 0x02);  // switched off now
        EXPECT_FALSE(form.CapsLock());
    }
    // Without the front end's reader every key reads as up.
    EXPECT_FALSE(form.NumLock());
}

}  // namespace
