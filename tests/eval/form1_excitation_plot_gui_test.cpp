// The excitation page as the operator sees it after an evaluation: the log-log plot of a
// simulated CT's curve with its grid, cursor and knee marker, drawn by the Qt front end and
// grabbed as a picture. ZEM_EVAL_SCREENSHOT names a file to keep the picture in.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/form1.h"
#include "model_ct.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/main_window_on_screen.h"

namespace {

// The main window laid out as start-up lays it out, without boards or ports.
class ExcitationPlotOnScreen : public gui_test::MainWindowOnScreen {
  protected:
    void SetUp() override {
        MainWindowOnScreen::SetUp();
        form->fill_entry_lists();
        form->place_window();
    }
};

TEST_F(ExcitationPlotOnScreen, SimulatedCtCurveIsDrawn) {
    const eval_test::ModelCurve c = eval_test::ModelCt{400, 40, 30, 0.05, 50}.curve();
    form->exc_urms = c.urms;
    form->exc_irms = c.irms;
    form->exc_ipeak = c.ipeak;
    form->exc_remanence = c.remanence;
    form->exc_l = c.inductance;
    form->uin = static_cast<std::int16_t>(c.uin);
    form->uin_single = static_cast<float>(c.uin);
    form->ct_results.rct_measured = 3.2;
    form->yjbm = 3;
    form->ct_params[app::ct::ct_temperature] = "75";
    form->ct_params[app::ct::rated_va] = "10";
    form->ct_params[app::ct::rated_isn] = "1";
    form->ct_params[app::ct::rated_pf] = "0.8";
    form->ct_params[app::ct::standard] = "60044-1";
    form->Combo7.set_ListIndex(1);
    form->Combo1.set_Text("10");
    form->Combo4.set_Text("0.8");
    form->Command1.set_Enabled(true);
    form->SSTab1.set_Tab(1);
    form->curve_view.table_view = 0;
    form->Command1_Click();

    gui::FormView& view = show();
    gui_test::wait_until([] { return false; }, 100);

    std::filesystem::path shot = folder.path() / "excitation_plot.png";
    if (const char* keep = std::getenv("ZEM_EVAL_SCREENSHOT")) shot = keep;
    ASSERT_TRUE(gui_test::save_screenshot(*view.window(), shot));
    const QImage image(QString::fromStdString(shot.string()));
    ASSERT_FALSE(image.isNull());

    // The plot's background and its curve colour both show inside the picture box.
    QWidget* picture = view.widget(form->Picture1);
    ASSERT_NE(picture, nullptr);
    const QPoint origin = picture->mapTo(view.window(), QPoint(0, 0));
    int background = 0, curve = 0;
    for (int y = 0; y < picture->height(); ++y) {
        for (int x = 0; x < picture->width(); ++x) {
            const QColor px = image.pixelColor(origin + QPoint(x, y));
            background += px == QColor(0xC0, 0xFF, 0xFF);
            curve += px == QColor(23, 0, 232);
        }
    }
    EXPECT_GT(background, picture->width() * picture->height() / 2);
    EXPECT_GT(curve, 100);
}

}  // namespace
