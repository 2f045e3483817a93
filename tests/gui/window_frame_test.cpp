// The main window as a window manager frames it: its 800 x 600 pixels are the outer size, frame
// included, and the status bar spans the whole client width with no gap on the right.

#include <gtest/gtest.h>

#include <memory>

#include "app/form1.h"
#include "gui/app_shell.h"
#include "gui/qt_runtime.h"
#include "gui/qt_style.h"
#include "tests/gui/main_window_on_screen.h"

namespace {

class WindowFrame : public gui_test::MainWindowOnScreen {
  protected:
    void SetUp() override {
        MainWindowOnScreen::SetUp();
        form->place_window();
        form->set_up_status_bar();
        view_ = &show();
        gui_test::wait_until([&] { return view_->window()->isVisible(); });
    }

    gui::FormView* view_ = nullptr;
};

TEST_F(WindowFrame, TheWholeWindowFrameIncludedIs800By600) {
    QWidget* window = view_->window();
    // The offscreen platform frames windows too (a thin border): the outer size is what counts.
    EXPECT_EQ(window->frameGeometry().size(), QSize(800, 600));
    EXPECT_LE(window->size().width(), 800);
    EXPECT_LE(window->size().height(), 600);
}

TEST_F(WindowFrame, TheStatusBarSpansTheClientWidthAndItsSpringsShareWhatIsFree) {
    app::Form1& f = *form;
    QWidget* window = view_->window();
    QWidget* bar = view_->widget(f.StatusBar1);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry().left(), 0);
    EXPECT_EQ(bar->geometry().width(), window->width());
    EXPECT_EQ(bar->geometry().bottom(), window->height() - 1);

    // The panels fill the bar from edge to edge; the three spring panels are alike.
    const forms::StatusBar& model = f.StatusBar1;
    ASSERT_EQ(model.PanelCount(), 5);
    EXPECT_NEAR(gui::twips_to_px(model.Width()), window->width(), 1);
    const double right = model.Panels(5).Left() + model.Panels(5).Width();
    EXPECT_NEAR(gui::twips_to_px(right), window->width(), 1);
    EXPECT_DOUBLE_EQ(model.Panels(1).Width(), model.Panels(2).Width());
    EXPECT_DOUBLE_EQ(model.Panels(2).Width(), model.Panels(3).Width());
}

}  // namespace
