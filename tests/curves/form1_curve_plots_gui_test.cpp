// The curve views as the operator sees them, drawn by the Qt front end and grabbed as pictures
// (ZEM_CURVES_SCREENSHOTS names a folder to keep them in): the error curves as plot and table,
// the PT excitation curve as plot and table, the cursor following a real mouse move over the
// excitation plot with its readout, and the quick-add window.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QRectF>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/form1.h"
#include "curves/quick_add_window.h"
#include "curves/va_userdata.h"
#include "gui/bindings/picture_box_binding.h"
#include "gui/qt_style.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/main_window_on_screen.h"
#include "tests/support/program/sample_curve.h"

namespace {

const QColor kPlotBackground(0xC0, 0xFF, 0xFF);
const QColor kCurveLine(23, 0, 232);
const QColor kCursorLine(255, 92, 92);
const QColor kPointDot(94, 158, 217);

class CurvePlotsOnScreen : public gui_test::MainWindowOnScreen {
  protected:
    void SetUp() override {
        MainWindowOnScreen::SetUp();
        form->fill_entry_lists();
        form->place_window();
    }
    void inject(const std::vector<double>& amps, const std::vector<double>& volts) {
        test_support::put_curve(*form, amps, volts);
    }
    // A CT of 5 A with a curve that gives error curves of eight to forty points.
    void inject_ct_curve() {
        test_support::put_curve(*form, test_support::kSampleAmps, test_support::kSampleVolts, 0.2);
    }
    // The excitation plot of the CT evaluation, on the excitation page.
    void show_excitation_plot() {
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
    }
    std::filesystem::path shot_path(const std::string& name) {
        if (const char* keep = std::getenv("ZEM_CURVES_SCREENSHOTS")) {
            return std::filesystem::path(keep) / name;
        }
        return folder.path() / name;
    }
    // The window as shown, saved under `name` and read back.
    QImage shoot(QWidget& window, const std::string& name) {
        gui_test::wait_until([] { return false; }, 100);
        const std::filesystem::path shot = shot_path(name);
        EXPECT_TRUE(gui_test::save_screenshot(window, shot)) << name;
        return QImage(QString::fromStdString(shot.string()));
    }
    // Pixels of `colour` inside the widget of `control` on the grabbed picture.
    static int count(const QImage& image, gui::FormView& view, forms::Control& control,
                     QColor colour) {
        QWidget* w = view.widget(control);
        if (w == nullptr) return -1;
        const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
        const QRect area =
            QRect(w->mapTo(view.window(), QPoint(0, 0)), w->size()).intersected(pixels.rect());
        const QRgb wanted = colour.rgb();
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
            for (int x = area.left(); x <= area.right(); ++x) n += line[x] == wanted;
        }
        return n;
    }
    // Whether the widget of `control` shows whole: inside each of its containers, up to the
    // window, with nothing of it cut off.
    static bool shown_whole(gui::FormView& view, forms::Control& control) {
        QWidget* w = view.widget(control);
        if (w == nullptr) return false;
        for (QWidget* c = w; c != view.window() && c->parentWidget() != nullptr;
             c = c->parentWidget()) {
            if (!c->parentWidget()->rect().contains(c->geometry())) return false;
        }
        return true;
    }
    // Pixels of `colour` in the picture's columns x - 2 ... x + 2 (picture pixels).
    static int in_column(const QImage& image, QWidget& picture, int x, QColor colour) {
        int n = 0;
        for (int dx = -2; dx <= 2; ++dx) {
            for (int y = 0; y < picture.height(); ++y) {
                const QPoint at = picture.mapTo(picture.window(), QPoint(x + dx, y));
                n += image.valid(at) && image.pixelColor(at) == colour;
            }
        }
        return n;
    }
    static bool visible(gui::FormView& view, forms::Control& control) {
        QWidget* w = view.widget(control);
        return w != nullptr && w->isVisible();
    }
};

// Both error curves, each as a plot (curve, cursor and readout) and as a table (the grid over
// the picture, the cursor row hidden).
TEST_F(CurvePlotsOnScreen, ErrorCurvePlotsAndTables) {
    inject_ct_curve();
    form->SSTab1.set_Tab(1);
    struct Case {
        bool ten;
        bool plot;
        const char* shot;
    };
    gui::FormView* view = nullptr;
    for (const Case& k : {Case{true, true, "c25_error_curve_10_plot.png"},
                          Case{true, false, "c25_error_curve_10_table.png"},
                          Case{false, true, "c25_error_curve_5_plot.png"},
                          Case{false, false, "c25_error_curve_5_table.png"}}) {
        form->curve_view.table_view = k.plot ? 0 : 1;
        if (k.ten) {
            form->Command3_Click();
        } else {
            form->Command2_Click();
        }
        if (view == nullptr) view = &show();
        const QImage image = shoot(*view->window(), k.shot);
        ASSERT_FALSE(image.isNull()) << k.shot;
        EXPECT_TRUE(shown_whole(*view, form->Picture1)) << k.shot;
        EXPECT_EQ(visible(*view, form->MSFlexGrid3), !k.plot) << k.shot;
        EXPECT_EQ(visible(*view, form->Text8), k.plot) << k.shot;
        EXPECT_EQ(visible(*view, form->Command28), k.plot) << k.shot;
        EXPECT_FALSE(visible(*view, form->Command31)) << k.shot;
        if (k.plot) {
            EXPECT_GT(count(image, *view, form->Picture1, kPlotBackground), 10000) << k.shot;
            EXPECT_GT(count(image, *view, form->Picture1, kCurveLine), 100) << k.shot;
            EXPECT_GT(count(image, *view, form->Picture1, kCursorLine), 100) << k.shot;
            EXPECT_NE(form->Text8.Text(), "") << k.shot;
        } else {
            EXPECT_TRUE(shown_whole(*view, form->MSFlexGrid3)) << k.shot;
            EXPECT_EQ(count(image, *view, form->MSFlexGrid3, kCurveLine), 0) << k.shot;
            EXPECT_EQ(form->MSFlexGrid3.TextMatrix(0, 1), "M") << k.shot;
            EXPECT_NE(form->MSFlexGrid3.TextMatrix(1, 1), "") << k.shot;
        }
    }
}

// The PT curve as a log-log plot, whole inside its frame and the page, then as the table.
TEST_F(CurvePlotsOnScreen, PtExcitationPlotAndTable) {
    inject({0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 3}, {5, 20, 45, 70, 95, 105, 110, 112});
    form->sec_rct = 2.5F;
    form->SSTab1.set_Tab(5);
    form->curve_view.table_view = 0;
    form->Command26_Click();
    gui::FormView& view = show();
    const QImage plot = shoot(*view.window(), "c25_pt_plot.png");
    ASSERT_FALSE(plot.isNull());
    EXPECT_TRUE(shown_whole(view, form->Picture2));
    EXPECT_TRUE(shown_whole(view, form->Frame6));
    EXPECT_GT(count(plot, view, form->Picture2, kPlotBackground), 10000);
    EXPECT_GT(count(plot, view, form->Picture2, kCurveLine), 50);
    EXPECT_GT(count(plot, view, form->Picture2, kPointDot), 10);

    form->Command26_Click();
    const QImage table = shoot(*view.window(), "c25_pt_table.png");
    ASSERT_FALSE(table.isNull());
    EXPECT_TRUE(visible(view, form->MSFlexGrid4));
    EXPECT_TRUE(shown_whole(view, form->MSFlexGrid4));
    // The table lies over the plot: nothing of the curve shows through.
    EXPECT_EQ(count(table, view, form->MSFlexGrid4, kCurveLine), 0);
    EXPECT_EQ(count(table, view, form->MSFlexGrid4, kPointDot), 0);
}

// Every label of a plot as the front end draws it, in its real font: whole inside the picture,
// apart from every other label by at least two pixels, off the curve, and with no pixel of a
// grid or frame line inside it. Returns what is wrong, one line each.
std::vector<std::string> misplaced_labels(const forms::PictureBox& p, std::size_t at_least = 10) {
    std::vector<std::string> wrong;
    const QRectF picture(0, 0, p.Width() / forms::kTwipsPerPixel,
                         p.Height() / forms::kTwipsPerPixel);
    const auto px = [](const forms::ScaleFrame& s, double x, double y) {
        return QPointF(s.x_to_twips(x) / forms::kTwipsPerPixel,
                       s.y_to_twips(y) / forms::kTwipsPerPixel);
    };
    std::vector<std::pair<QRectF, std::string>> labels;
    std::vector<std::pair<QPointF, QPointF>> curve;
    for (const forms::Primitive& e : p.display_list()) {
        if (e.kind == forms::PrimitiveKind::Text) {
            const QFontMetrics metrics(gui::to_qfont(e.font));
            const QString text = QString::fromUtf8(e.text.c_str());
            labels.push_back({QRectF(px(e.scale, e.x1, e.y1),
                                     QSizeF(metrics.horizontalAdvance(text), metrics.height())),
                              e.text});
        } else if (e.kind == forms::PrimitiveKind::Line && e.color == vb::RGB(23, 0, 232)) {
            curve.push_back({px(e.scale, e.x1, e.y1), px(e.scale, e.x2, e.y2)});
        }
    }
    // The picture as the front end paints it, for the lines under the labels.
    QImage painted(picture.size().toSize(), QImage::Format_RGB32);
    painted.fill(gui::to_qcolor(p.BackColor()));
    gui::paint_display_list(painted, p.display_list());
    const QRgb line_colours[] = {QColor(23, 145, 232).rgb(), QColor(0, 125, 141).rgb(),
                                 QColor(0, 238, 238).rgb()};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const auto& [room, text] = labels[i];
        if (!picture.contains(room)) wrong.push_back("\"" + text + "\" cut by the picture's edge");
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            if (room.adjusted(-2, -2, 2, 2).intersects(labels[j].first)) {
                wrong.push_back("\"" + text + "\" on \"" + labels[j].second + "\"");
            }
        }
        const QRectF inner = room.adjusted(1, 1, -1, -1);
        for (const auto& [a, b] : curve) {
            bool crosses = false;
            for (int k = 0; k <= 100 && !crosses; ++k) {
                crosses = inner.contains(a + (b - a) * (k / 100.0));
            }
            if (crosses) {
                wrong.push_back("\"" + text + "\" on the curve");
                break;
            }
        }
        const QRect pixels = room.toAlignedRect().intersected(painted.rect());
        int line_pixels = 0;
        for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
            for (int x = pixels.left(); x <= pixels.right(); ++x) {
                const QRgb at = painted.pixel(x, y);
                for (QRgb c : line_colours) line_pixels += at == c;
            }
        }
        if (line_pixels > 0) wrong.push_back("a line through \"" + text + "\"");
    }
    if (labels.size() < at_least) {
        wrong.push_back("only " + std::to_string(labels.size()) + " labels");
    }
    return wrong;
}

TEST_F(CurvePlotsOnScreen, EveryPlotLabelIsWholeInsideThePictureAndOnNothingElse) {
    using Wrong = std::vector<std::string>;
    // Error curves with axis ends of one and of two digits (ZL up to 9 and up to 48).
    for (double scale : {1.0, 6.0}) {
        inject({0.25, 0.5, 1, 2, 4, 8, 16}, {20 * scale, 30 * scale, 40 * scale, 50 * scale,
                                             60 * scale, 70 * scale, 80 * scale});
        form->ct_params[app::ct::ct_temperature] = "75";
        form->ct_params[app::ct::standard] = "60044-1";
        form->ct_results.rct_measured = 0.2;
        form->Combo7.set_ListIndex(2);
        form->SSTab1.set_Tab(1);
        for (bool ten : {true, false}) {
            form->curve_view.table_view = 0;
            if (ten) {
                form->Command3_Click();
            } else {
                form->Command2_Click();
            }
            EXPECT_EQ(misplaced_labels(form->Picture1), Wrong{}) << "scale " << scale << " " << ten;
        }
    }
    // The CT excitation plot of the evaluation, its titles inside the grid.
    show_excitation_plot();
    EXPECT_EQ(misplaced_labels(form->Picture1, 8), Wrong{}) << "CT excitation";
    gui::FormView& view = show();
    form->SSTab1.set_Tab(1);
    shoot(*view.window(), "c25_ct_excitation_plot_labels.png");
    // PT curves whose lowest voltage decade is 1.0 and 0.1, and whose currents start at 0.01;
    // last one from 0.0001 A and 1 V to 1000 V, with labels of six digits at the lower left
    // and at the top.
    struct PtCurve {
        std::vector<double> amps, volts;
    };
    for (const PtCurve& c :
         {PtCurve{{0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 3}, {5, 20, 45, 70, 95, 105, 110, 112}},
          PtCurve{{0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 3}, {1, 4, 45, 70, 95, 105, 110, 112}},
          PtCurve{{0.0002, 0.001, 0.005, 0.02, 0.1, 0.4}, {1.5, 8, 60, 300, 800, 1500}}}) {
        inject(c.amps, c.volts);
        form->SSTab1.set_Tab(5);
        form->curve_view.table_view = 0;
        form->Command26_Click();
        EXPECT_EQ(misplaced_labels(form->Picture2), Wrong{}) << c.volts.front();
    }
    shoot(*view.window(), "c25_pt_plot_labels.png");
}

// A real mouse move over the excitation plot on the screen carries the cursor with it, and the
// readout boxes show the curve there.
TEST_F(CurvePlotsOnScreen, CursorFollowsTheMouse) {
    show_excitation_plot();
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
    EXPECT_NE(form->Text8.Text(), "");
    const QImage image = shoot(*view.window(), "c25_cursor_readout.png");
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(visible(view, form->Text8));
    EXPECT_TRUE(visible(view, form->Text9));
    EXPECT_TRUE(visible(view, form->Command28));
    EXPECT_TRUE(visible(view, form->Command31));
    // The line stands where the mouse is, and nothing of it is left at its first place
    // (x = 340), where the column's own colours were put back point by point.
    EXPECT_GT(in_column(image, *picture, to.x(), kCursorLine), picture->height() / 2);
    EXPECT_EQ(in_column(image, *picture, picture->width() * 340 / 1000, kCursorLine), 0);
}

// The quick-add window over the main window: stored currents converted and ticked, a current
// beyond the curve and a malformed one marked, the controls of the main window off.
TEST_F(CurvePlotsOnScreen, QuickAddWindow) {
    show_excitation_plot();
    store("VA_userdata", "user_1", "0.05");
    store("VA_userdata", "user_2", "0.2");
    gui::FormView& main_view = show();
    form->Command31_Click();
    curves::VA_userdata* window = curves::quick_add_window();
    ASSERT_NE(window, nullptr);
    window->Text5.set_Text("5");
    window->Text7.set_Text("1.2.3");
    gui::FormView* view = shell_->view(*window);
    ASSERT_NE(view, nullptr);
    const QImage image = shoot(*view->window(), "c25_user_points_window.png");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(window->Text2.Text(), "8.00000");
    EXPECT_EQ(window->Text6.Text(), curves::VA_userdata::kOutOfRange);
    EXPECT_EQ(window->Text8.Text(), curves::VA_userdata::kBadFormat);
    for (forms::Control* c : {static_cast<forms::Control*>(&window->Text19),
                              static_cast<forms::Control*>(&window->Text20),
                              static_cast<forms::Control*>(&window->Command1),
                              static_cast<forms::Control*>(&window->Command2)}) {
        EXPECT_TRUE(shown_whole(*view, *c)) << c->Name();
    }
    EXPECT_TRUE(view->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QImage behind = shoot(*main_view.window(), "c25_user_points_main_window.png");
    EXPECT_FALSE(behind.isNull());
    EXPECT_FALSE(form->Command28.Enabled());
    window->Command2.set_Value(true);
    EXPECT_EQ(curves::quick_add_window(), nullptr);
    EXPECT_TRUE(form->Command28.Enabled());
}

}  // namespace
