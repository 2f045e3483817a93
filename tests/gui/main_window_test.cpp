// The main window as start-up lays it out: 800 x 600 pixels on screen, the status bar with
// the wiring-picture box over its third panel; a screenshot is written and read back.

#include <gtest/gtest.h>

#include <QImage>

#include "app/form1.h"
#include "gui/app_shell.h"
#include "gui/qt_runtime.h"
#include "gui_test_support.h"

namespace {

TEST(MainWindowTest, StartUpLayoutIs800By600WithTheWiringBoxInTheStatusBar) {
    gui_test::ensure_application();
    gui_test::TempFolder folder;
    gui::QtRuntime runtime;
    platform::set_runtime(&runtime);
    {
        gui::AppShell shell(runtime);
        app::Form1 form;
        ASSERT_TRUE(form.layout_problems.empty());
        // The window's own layout steps, without the rest of start-up (boards, ports, files).
        form.Load = [] {};
        form.place_window();
        form.set_up_result_grids();
        form.set_up_status_bar();
        form.Show();
        form.place_wiring_label();

        gui::FormView* view = shell.view(form);
        ASSERT_NE(view, nullptr);
        const std::filesystem::path shot = folder.path() / "main_window.png";
        ASSERT_TRUE(gui_test::save_screenshot(*view->window(), shot));
        const QImage image(QString::fromStdString(shot.string()));
        EXPECT_EQ(image.size(), QSize(800, 600));

        QWidget* box = view->widget(form.Picture_s1);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->parentWidget(), view->widget(form.StatusBar1));
        // The idle teal of the box shows in the screenshot, inside the status bar.
        const QPoint inside = box->mapTo(view->window(), QPoint(2, 2));
        EXPECT_EQ(image.pixelColor(inside), QColor(0, 125, 141));
        shell.close_all();
    }
    platform::set_runtime(nullptr);
}

}  // namespace
