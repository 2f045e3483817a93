// The curve plots as the operator sees them, drawn by the Qt front end and grabbed as pictures
// (ZEM_CURVES_SCREENSHOTS names a folder to keep them in), and the cursor following a real
// mouse move over the excitation plot.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <cstdlib>
#include <filesystem>

#include "app/form1.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/main_window_on_screen.h"

namespace {

class CurvePlotsOnScreen : public gui_test::MainWindowOnScreen {
  protected:
    void SetUp() override {
        MainWindowOnScreen::SetUp();
        form->fill_entry_lists();
        form->place_window();
    }
    void inject(const std::vector<double>& amps, const std::vector<double>& volts) {
        const std::size_t n = amps.size();
        for (std::size_t i = 0; i < n; ++i) {
            form->exc_irms[n - 1 - i] = static_cast<float>(amps[i]);
            form->exc_ipeak[n - 1 - i] = static_cast<float>(amps[i] * 1.4142);
            form->exc_urms[n - 1 - i] = static_cast<float>(volts[i]);
        }
        form->uin = static_cast<std::int16_t>(n - 1);
        form->uin_single = static_cast<float>(n - 1);
    }
    std::filesystem::path shot_path(const std::string& name) {
        if (const char* keep = std::getenv("ZEM_CURVES_SCREENSHOTS")) {
            return std::filesystem::path(keep) / name;
        }
        return folder.path() / name;
    }
    // Pixels of `colour` inside the widget of `control` on the grabbed picture.
    static int count(const QImage& image, gui::FormView& view, forms::Control& control,
                     QColor colour) {
        QWidget* w = view.widget(control);
        if (w == nullptr) return -1;
        const QPoint origin = w->mapTo(view.window(), QPoint(0, 0));
        int n = 0;
        for (int y = 0; y < w->height(); ++y) {
            for (int x = 0; x < w->width(); ++x)
                n += image.pixelColor(origin + QPoint(x, y)) == colour;
        }
        return n;
    }
};

TEST_F(CurvePlotsOnScreen, TenPercentErrorCurvePlot) {
    inject({0.25, 0.5, 1, 2, 4, 8, 16}, {20, 30, 40, 50, 60, 70, 80});
    form->ct_params[app::ct::ct_temperature] = "75";
    form->ct_params[app::ct::standard] = "60044-1";
    form->ct_results.rct_measured = 0.2;
    form->Combo7.set_ListIndex(2);  // 5 A
    form->SSTab1.set_Tab(1);
    form->curve_view.table_view = 0;
    form->Command3_Click();
    gui::FormView& view = show();
    gui_test::wait_until([] { return false; }, 100);
    const std::filesystem::path shot = shot_path("c25_error_curve_10.png");
    ASSERT_TRUE(gui_test::save_screenshot(*view.window(), shot));
    const QImage image(QString::fromStdString(shot.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(count(image, view, form->Picture1, QColor(0xC0, 0xFF, 0xFF)), 10000);
    EXPECT_GT(count(image, view, form->Picture1, QColor(23, 0, 232)), 100);
    EXPECT_GT(count(image, view, form->Picture1, QColor(255, 92, 92)), 100);  // the cursor
}

TEST_F(CurvePlotsOnScreen, PtExcitationPlot) {
    inject({0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 3}, {5, 20, 45, 70, 95, 105, 110, 112});
    form->SSTab1.set_Tab(5);
    form->curve_view.table_view = 0;
    form->Command26_Click();
    gui::FormView& view = show();
    gui_test::wait_until([] { return false; }, 100);
    const std::filesystem::path shot = shot_path("c25_pt_excitation.png");
    ASSERT_TRUE(gui_test::save_screenshot(*view.window(), shot));
    const QImage image(QString::fromStdString(shot.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(count(image, view, form->Picture2, QColor(0xC0, 0xFF, 0xFF)), 10000);
    EXPECT_GT(count(image, view, form->Picture2, QColor(23, 0, 232)), 50);
    EXPECT_GT(count(image, view, form->Picture2, QColor(94, 158, 217)), 10);
}

// A real mouse move over the excitation plot on the screen carries the cursor with it.
TEST_F(CurvePlotsOnScreen, CursorFollowsTheMouse) {
    inject({0.01, 0.02, 0.05, 0.1, 0.2, 0.5}, {2, 4, 8, 11, 12.5, 13});
    form->ct_params[app::ct::ct_temperature] = "75";
    form->ct_params[app::ct::standard] = "60044-1";
    form->ct_results.rct_measured = 0.5;
    form->yjbm = 3;
    form->Combo7.set_ListIndex(1);
    form->SSTab1.set_Tab(1);
    form->Command1.set_Enabled(true);
    form->curve_view.table_view = 0;
    form->Command1_Click();
    ASSERT_EQ(form->curve_view.plot_type, 1);
    gui::FormView& view = show();
    gui_test::wait_until([] { return false; }, 50);
    QWidget* picture = view.widget(form->Picture1);
    ASSERT_NE(picture, nullptr);
    const std::int16_t before = form->curve_view.cursor_x;
    // Three fifths across the picture: x = 600 of the 1000-unit scale.
    const QPoint to(picture->width() * 3 / 5, picture->height() / 2);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), picture->mapToGlobal(QPointF(to)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(picture, &move);
    gui_test::wait_until([&] { return form->curve_view.cursor_x != before; }, 500);
    EXPECT_NE(form->curve_view.cursor_x, before);
    EXPECT_NEAR(form->curve_view.cursor_x, 600, 25);
    EXPECT_NE(form->Text9.Text(), "");
}

}  // namespace
