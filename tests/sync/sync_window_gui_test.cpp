// The sync window on screen (offscreen Qt): it stays on top of the other windows while the main
// window is hidden, so every message box it shows must open above it, owned by it.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDate>
#include <QMessageBox>
#include <QWindow>
#include <string>
#include <vector>

#include "app/form1.h"
#include "sync/sync_window.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/main_window_on_screen.h"
#include "tests/sync/sync_fixtures.h"

namespace {

using namespace sync_test;

// Drives the real sync window through two runs and reads each message box while it is open. SetUp
// files a report under drives/D, adds one fake disk at media/a and shows the main window;
// press_and_answer then presses a button, notes what the box shows of itself and answers it with
// Ok. TearDown discards the sync windows before the base fixture takes down the rest.
class SyncWindowOnScreen : public gui_test::MainWindowOnScreen {
  protected:
    void SetUp() override {
        MainWindowOnScreen::SetUp();
        // The quick sync copies only today's reports, so the folder is named by the current date;
        // under a fixed date the second run would find nothing to copy and show another box.
        const std::string today = QDate::currentDate().toString("yyyy-MM-dd").toStdString();
        put_file(folder / "drives/D/CT报告/Zem_Files" / today / "r.zem", "report");
        fs::create_directories(folder / "media/a");
        drives->disks.push_back({folder / "media/a", 100ull << 20});
        main_view = &show();
    }
    void TearDown() override {
        zsync::discard_sync_windows();
        MainWindowOnScreen::TearDown();
    }

    // What a message box showed of itself when it opened.
    struct Box {
        QString text;
        QWidget* owner = nullptr;
        QWindow* transient_parent = nullptr;
        bool stays_on_top = false;
        bool enabled = false;
    };
    // Presses `button` of the sync window and answers the box that follows, noting it.
    Box press_and_answer(QWidget* button) {
        // The handler is set before the click, so a box that opens while click() is still running
        // is answered too. The final wait keeps these locals alive until the handler has filled
        // them.
        Box seen;
        bool answered = false;
        gui_test::when_modal_opens(
            [&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                // Another kind of modal leaves `answered` false, and the wait below then fails.
                if (box == nullptr) return;
                seen.text = box->text();
                // The box's parent may be a child widget, so its top-level window is taken, which
                // can be compared with view->window().
                seen.owner =
                    box->parentWidget() != nullptr ? box->parentWidget()->window() : nullptr;
                seen.transient_parent = box->windowHandle() != nullptr
                                            ? box->windowHandle()->transientParent()
                                            : nullptr;
                seen.stays_on_top = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                seen.enabled = box->isEnabled();
                // Pressed last: the press closes the box, so its state has to be read before.
                box->button(QMessageBox::Ok)->click();
                answered = true;
            },
            10000);
        qobject_cast<QAbstractButton*>(button)->click();
        EXPECT_TRUE(gui_test::wait_until([&] { return answered; }, 10000));
        return seen;
    }

    ScopedFakeDrives drives;
    gui::FormView* main_view = nullptr;
};

TEST_F(SyncWindowOnScreen, ItsResultBoxesOpenAboveIt) {
    form->show_sync_window(zsync::kSyncCt);
    zsync::SYNC_folder* w = zsync::sync_window();
    ASSERT_NE(w, nullptr);
    gui::FormView* view = shell_->view(*w);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(gui_test::wait_until([&] { return view->window()->isVisible(); }));
    EXPECT_FALSE(main_view->window()->isVisible());
    EXPECT_TRUE(view->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    const struct {
        forms::CommandButton& button;
        const char* text;
    } runs[] = {{w->CommandButton1, "   同步完成   "},
                {w->CommandButton3, "   今日CT报告同步完成   "}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.text);
        // A run disables the button and the window, and click() on a disabled button does nothing.
        // Without this wait the second press could be lost.
        ASSERT_TRUE(gui_test::wait_until([&] { return run.button.Enabled() && w->Enabled(); }));
        const Box box = press_and_answer(view->widget(run.button));
        EXPECT_EQ(box.text, QString::fromUtf8(run.text));
        EXPECT_EQ(box.owner, view->window());
        EXPECT_EQ(box.transient_parent, view->window()->windowHandle());
        EXPECT_TRUE(box.stays_on_top);
        // Its owner can still be disabled by the run; the box itself must accept the press.
        EXPECT_TRUE(box.enabled);
    }
    // The folder on the fake disk shows that the boxes followed a real copy.
    EXPECT_TRUE(fs::exists(folder / "media/a/CT报告/Zem_Files"));
}

}  // namespace
