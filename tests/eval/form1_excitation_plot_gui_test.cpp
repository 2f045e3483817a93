// The excitation page as the operator sees it after an evaluation: the log-log plot of a
// simulated CT's curve with its grid, cursor and knee marker, drawn by the Qt front end and
// grabbed as a picture. ZEM_EVAL_SCREENSHOT names a file to keep the picture in.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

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
    // A simulated CT's curve as the end of its run leaves it, with the CT's ratings.
    void put_model_curve();
    // That curve evaluated and plotted on the excitation page.
    void plot_model_curve() {
        put_model_curve();
        form->Command1.set_Enabled(true);
        form->SSTab1.set_Tab(1);
        form->curve_view.table_view = 0;
        form->Command1_Click();
    }
};

TEST_F(ExcitationPlotOnScreen, SimulatedCtCurveIsDrawn) {
    plot_model_curve();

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

// The data tables after "清除现有试验数据" and a new run open at their top, with their heading
// row, whatever cells the clearing walked; scrolled down, the heading row stays where it was.
// ZEM_TABLE_SHOTS names a folder to keep the pictures in.
TEST_F(ExcitationPlotOnScreen, TablesOpenAtTheirTopWithTheirHeadingsAfterAClearAndANewRun) {
    app::Form1& f = *form;
    gui::FormView& view = show();
    f.SSTab1.set_Tab(1);
    const auto evaluate_new_run = [&] {
        put_model_curve();
        f.Command1.set_Enabled(true);
        f.ct_curve_ready = 1;
        f.curve_view.table_view = 0;
        f.Command1_Click();  // the plot, as the end of the run shows it
    };
    evaluate_new_run();
    f.Command1_Click();  // its table
    f.Command6_Click();  // clearing every test's data
    evaluate_new_run();

    std::filesystem::path shots = folder.path();
    if (const char* keep = std::getenv("ZEM_TABLE_SHOTS")) shots = keep;
    auto* table = qobject_cast<QTableWidget*>(view.widget(f.MSFlexGrid3));
    ASSERT_NE(table, nullptr);
    struct Table {
        const char* name;
        void (app::Form1::*click)();
        const char* heading;  // of column 1
    };
    const Table tables[] = {{"excitation", &app::Form1::Command1_Click, "Urms(V)"},
                            {"five_percent", &app::Form1::Command2_Click, "M"}};
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        (f.*t.click)();
        if (!f.MSFlexGrid3.Visible()) (f.*t.click)();
        ASSERT_TRUE(f.MSFlexGrid3.Visible());
        ASSERT_EQ(f.MSFlexGrid3.TextMatrix(0, 1), t.heading);
        gui_test::wait_until([] { return false; }, 100);
        EXPECT_EQ(table->rowAt(0), 0);
        EXPECT_EQ(table->verticalScrollBar()->value(), 0);
        ASSERT_TRUE(gui_test::save_screenshot(*view.window(),
                                              shots / (std::string(t.name) + "_table.png")));
        const QRect heading(table->viewport()->geometry().topLeft(),
                            QSize(table->viewport()->width(), table->rowHeight(0)));
        const QImage top = gui_test::on_screen(*table).copy(heading);

        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        gui_test::wait_until([] { return false; }, 100);
        EXPECT_GT(table->rowAt(table->rowHeight(0) + 2), 20);
        EXPECT_TRUE(gui_test::on_screen(*table).copy(heading) == top);
        ASSERT_TRUE(gui_test::save_screenshot(
            *view.window(), shots / (std::string(t.name) + "_table_scrolled.png")));
        table->verticalScrollBar()->setValue(0);
    }
}

// The operator scrolls the tables of the excitation page with the keys and the scroll bar;
// every table the program then shows (another table in the same grid, the tables of a new run
// after "清除现有试验数据") opens at its top, its data rows in view. Each key move keeps the
// current cell in view, below the heading row. ZEM_TABLE_SHOTS names a folder to keep the
// pictures in.
TEST_F(ExcitationPlotOnScreen, TablesOpenAtTheirTopAfterTheOperatorScrolledAClearAndANewRun) {
    app::Form1& f = *form;
    gui::FormView& view = show();
    view.window()->activateWindow();
    ASSERT_TRUE(gui_test::wait_until([&] { return view.window()->isActiveWindow(); }));
    f.SSTab1.set_Tab(1);
    std::filesystem::path shots = folder.path();
    if (const char* keep = std::getenv("ZEM_TABLE_SHOTS")) shots = keep;
    auto* table = qobject_cast<QTableWidget*>(view.widget(f.MSFlexGrid3));
    ASSERT_NE(table, nullptr);
    QScrollBar& rows = *table->verticalScrollBar();

    const auto new_run = [&] {
        put_model_curve();
        f.Command1.set_Enabled(true);
        f.ct_curve_ready = 1;
        f.curve_view.table_view = 0;
        f.Command1_Click();  // the plot, as the end of the run shows it
    };
    struct Table {
        const char* name;
        void (app::Form1::*click)();
        const char* heading;  // of column 1
    };
    const Table tables[] = {{"excitation", &app::Form1::Command1_Click, "Urms(V)"},
                            {"five_percent", &app::Form1::Command2_Click, "M"},
                            {"ten_percent", &app::Form1::Command3_Click, "M"}};
    // The program shows a table: its button, with the table view chosen.
    const auto show_table = [&](const Table& t) {
        f.curve_view.table_view = 1;
        (f.*t.click)();
        gui_test::wait_until([] { return false; }, 50);
        return f.MSFlexGrid3.Visible() && f.MSFlexGrid3.TextMatrix(0, 1) == t.heading;
    };
    const auto at_top = [&] {
        return rows.value() == 0 && table->horizontalScrollBar()->value() == 0 &&
               table->rowAt(table->rowHeight(0) + 2) == 1;
    };
    const auto current_in_view = [&] {
        const QRect cell = table->visualRect(table->currentIndex());
        const QRect free(QPoint(table->columnWidth(0), table->rowHeight(0)),
                         table->viewport()->rect().bottomRight());
        return free.contains(cell);
    };
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(view.window()->windowHandle(), k, modifiers);
    };
    const auto shoot = [&](const std::string& name) {
        gui_test::wait_until([] { return false; }, 50);
        EXPECT_TRUE(gui_test::save_screenshot(*view.window(), shots / (name + ".png"))) << name;
    };

    new_run();
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(show_table(t));
        EXPECT_TRUE(at_top());
        shoot(std::string(t.name) + "_first_run");
        // The operator clicks into the table and moves down with the keys.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualRect(table->model()->index(2, 1)).center());
        ASSERT_TRUE(table->hasFocus());
        for (int i = 0; i < 20; ++i) key(Qt::Key_Down);
        EXPECT_EQ(table->currentIndex().row(), 22);
        EXPECT_TRUE(current_in_view());
        shoot(std::string(t.name) + "_down_x20");
        key(Qt::Key_PageDown);
        EXPECT_TRUE(current_in_view());
        key(Qt::Key_End, Qt::ControlModifier);
        EXPECT_TRUE(current_in_view());
        EXPECT_GT(rows.value(), 0);
        shoot(std::string(t.name) + "_ctrl_end");
        // And drags the scroll bar to the end.
        rows.setValue(rows.maximum());
    }

    f.Command6_Click();  // "清除现有试验数据"
    new_run();
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(show_table(t));
        EXPECT_TRUE(at_top()) << "top row " << table->rowAt(table->rowHeight(0) + 2);
        EXPECT_NE(f.MSFlexGrid3.TextMatrix(1, 1), "");
        shoot(std::string(t.name) + "_after_clear_and_new_run");
        rows.setValue(rows.maximum() / 2);  // scrolled again before the next table shows
    }
}

// "清除现有试验数据" with the evaluated curve on screen: the picture shows its background alone,
// no curve, knee mark or cursor line. ZEM_CLEARED_SCREENSHOT names a file to keep the picture in.
TEST_F(ExcitationPlotOnScreen, ClearingEmptiesThePictureOnScreen) {
    plot_model_curve();
    gui::FormView& view = show();
    QWidget* picture = view.widget(form->Picture1);
    ASSERT_NE(picture, nullptr);
    // Pixels of the curve's, the knee mark's and the cursor line's colours in the picture.
    const auto drawn = [&] {
        gui_test::wait_until([] { return false; }, 100);
        const QImage image = gui_test::on_screen(*picture);
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor px = image.pixelColor(x, y);
                count += px == QColor(23, 0, 232) || px == QColor(255, 46, 46) ||
                         px == QColor(255, 92, 92);
            }
        }
        return count;
    };
    ASSERT_GT(drawn(), 100);

    form->Command6_Click();
    EXPECT_EQ(drawn(), 0);
    std::filesystem::path shot = folder.path() / "cleared.png";
    if (const char* keep = std::getenv("ZEM_CLEARED_SCREENSHOT")) shot = keep;
    EXPECT_TRUE(gui_test::save_screen(*view.window(), shot));
}

void ExcitationPlotOnScreen::put_model_curve() {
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
}

}  // namespace
