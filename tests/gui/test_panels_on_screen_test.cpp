// The test panels of the CT panel page as the operator sees them: the selected panel's caption
// grows, but its frame's border stays above the panel's first row of controls, whichever panel
// is selected (ZEM_PANEL_SCREENSHOTS names a folder to keep a picture of each).

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/form1.h"
#include "tests/gui/main_window_on_screen.h"

namespace {

class TestPanelsOnScreen : public gui_test::MainWindowOnScreen {
  protected:
    void SetUp() override {
        MainWindowOnScreen::SetUp();
        form->fill_entry_lists();
        form->place_window();
        form->SSTab1.set_Tab(3);
        view_ = &show();
    }

    // The row (pixels from the frame's top) of the border's top line, read at the frame's right
    // end, away from the caption: the first row that differs from the frame's background.
    static int border_row(QGroupBox& frame) {
        const QImage image = frame.grab().toImage();
        const int x = image.width() - 12;
        const QColor back = image.pixelColor(x, 1);
        for (int y = 1; y < image.height(); ++y) {
            if (image.pixelColor(x, y) != back) return y;
        }
        return image.height();
    }

    gui::FormView* view_ = nullptr;
};

TEST_F(TestPanelsOnScreen, TheSelectedCaptionKeepsTheBorderAboveTheFirstRow) {
    app::Form1& f = *form;
    forms::Frame* frames[] = {&f.Frame15, &f.Frame16, &f.Frame17, &f.Frame18};
    const char* keep = std::getenv("ZEM_PANEL_SCREENSHOTS");
    for (forms::Frame* selected : frames) {
        SCOPED_TRACE(selected->Name());
        selected->MouseMove(0, 0, 100, 100);
        gui_test::wait_until([] { return false; }, 50);
        if (keep != nullptr) {
            gui_test::save_screen(*view_->window(), std::filesystem::path(keep) /
                                                        ("page3_" + selected->Name() + ".png"));
        }
        for (forms::Frame* frame : frames) {
            auto* box = qobject_cast<QGroupBox*>(view_->widget(*frame));
            ASSERT_NE(box, nullptr) << frame->Name();
            int first_row = box->height();
            for (const QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (child->isVisible()) first_row = std::min(first_row, child->y());
            }
            ASSERT_LT(first_row, box->height()) << frame->Name();
            EXPECT_LT(border_row(*box), first_row)
                << frame->Name() << (frame == selected ? " (selected)" : "");
        }
    }
}

}  // namespace
