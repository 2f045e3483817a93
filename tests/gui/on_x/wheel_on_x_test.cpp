// The mouse wheel on the main window as the window system brings it: the window on an X server
// of the test program's own (Xvfb), the pointer moved and the wheel turned by xdotool (XTest
// events from a process of its own). The focus rests in an entry box of the page; the pointer
// comes over each drop-down box whose value the program stores, and one notch down and one up
// leave the box as it was, on the screen and in the settings file. A notch over the tab strip
// turns no page. The box that has the focus takes the wheel.
//
// Where no X server can be started or xdotool is missing, every case is skipped with the
// reason.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTabBar>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/form1.h"
#include "gui/form_view.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/on_x/real_input.h"
#include "tests/gui/on_x/settings_window_on_x.h"

namespace {

using gui_test::kRealInputWaitMs;
using gui_test::run_xdotool;

// The X pointer's wheel buttons.
constexpr const char* kNotchUp = "4";
constexpr const char* kNotchDown = "5";

// Counts the wheel events that reach a widget (or a part of it).
class WheelsSeen : public QObject {
  public:
    explicit WheelsSeen(QWidget& target) : target_(&target) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~WheelsSeen() override { QCoreApplication::instance()->removeEventFilter(this); }
    WheelsSeen(const WheelsSeen&) = delete;
    WheelsSeen& operator=(const WheelsSeen&) = delete;

    int count = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel && watched->isWidgetType() &&
            (watched == target_ || target_->isAncestorOf(static_cast<QWidget*>(watched)))) {
            ++count;
        }
        return false;
    }

  private:
    QWidget* target_;
};

// Waits until what the input before changed of `widget` is painted and sent to the X server:
// the widget asks for a repaint of its own, which the window paints together with whatever
// that input asked for (or after it), and flushes to the server before the loop goes on.
bool repainted(QWidget& widget) {
    const gui_test::PaintsSeen paints(widget);
    widget.update();
    return gui_test::wait_until([&] { return paints.count() > 0; }, kRealInputWaitMs);
}

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string name_of(const forms::Control& c) {
    return c.Index() < 0 ? c.Name() : c.Name() + "(" + std::to_string(c.Index()) + ")";
}

class WheelOnX : public gui_test::SettingsWindowOnX {
  protected:
    // The program as far as its settings, a metering CT chosen (its lower-limit burden boxes
    // take entries).
    gui::FormView& start_metering() {
        view_ = &SettingsWindowOnScreen::start([](app::Form1& f) { choose(f.Combo10, "M"); });
        return *view_;
    }

    // The pointer over the middle of `widget`, once the widget knows it is under it.
    bool point_at(QWidget& widget) {
        const QPoint at = widget.mapToGlobal(widget.rect().center());
        if (!run_xdotool({"mousemove", std::to_string(at.x()), std::to_string(at.y())})) {
            return false;
        }
        return gui_test::wait_until([&] { return widget.underMouse(); }, kRealInputWaitMs) &&
               repainted(widget);  // the hover look
    }

    // One notch of the wheel where the pointer is; whether it reached `widget`.
    bool notch(QWidget& widget, const char* button) {
        WheelsSeen seen(widget);
        if (!run_xdotool({"click", button})) return false;
        return gui_test::wait_until([&] { return seen.count > 0; }, kRealInputWaitMs) &&
               repainted(widget);  // whatever it changed
    }

    // What the box shows and what the program holds for it.
    struct Look {
        std::string model;
        std::string shown;
        QImage pixels;
        bool operator==(const Look& o) const {
            return model == o.model && shown == o.shown && pixels == o.pixels;
        }
    };
    Look look_of(forms::ComboBox& box) {
        auto* widget = qobject_cast<QComboBox*>(view_->widget(box));
        if (widget == nullptr) return {};
        return {box.Text(), widget->currentText().toStdString(), gui_test::on_screen(*widget)};
    }

    gui::FormView* view_ = nullptr;
};

TEST_F(WheelOnX, ANotchOverABoxWithoutTheFocusChangesNothingStoredOrShown) {
    gui::FormView& view = start_metering();
    app::Form1& f = *form;
    struct Stored {
        int page;
        forms::ComboBox* box;
        forms::TextBox* focus;  // the entry box of the page that has the focus
    };
    const Stored boxes[] = {
        {0, &f.Combo6, &f.Text13},     {0, &f.Combo7, &f.Text13},     {0, &f.Combo8, &f.Text13},
        {0, &f.Combo14[0], &f.Text13}, {0, &f.Combo14[1], &f.Text13}, {0, &f.Combo20[0], &f.Text13},
        {0, &f.Combo20[1], &f.Text13}, {0, &f.Combo20[2], &f.Text13}, {3, &f.Combo13, &f.Text27},
        {5, &f.Combo16, &f.Text39},    {5, &f.Combo19, &f.Text39},
    };
    for (const Stored& s : boxes) {
        SCOPED_TRACE(name_of(*s.box));
        f.SSTab1.set_Tab(s.page);
        gui_test::settle();
        QWidget* box = view.widget(*s.box);
        QWidget* entry = view.widget(*s.focus);
        ASSERT_NE(box, nullptr);
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(box->isVisible() && box->isEnabled());
        entry->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(gui_test::wait_until([&] { return entry->hasFocus(); }, kRealInputWaitMs));
        ASSERT_TRUE(point_at(*box)) << "the pointer never came over the box";
        const Look before = look_of(*s.box);
        const std::string stored_before = file_text(ini_path());
        ASSERT_FALSE(stored_before.empty());
        // Down, then up: a box at either end of its list would move one of the two ways.
        for (const char* button : {kNotchDown, kNotchUp}) {
            ASSERT_TRUE(notch(*box, button)) << "the notch never reached the box";
            const Look after = look_of(*s.box);
            EXPECT_EQ(after.model, before.model) << "notch " << button;
            EXPECT_EQ(after.shown, before.shown) << "notch " << button;
            EXPECT_TRUE(after.pixels == before.pixels) << "notch " << button;
            EXPECT_EQ(file_text(ini_path()), stored_before) << "notch " << button;
            EXPECT_TRUE(entry->hasFocus()) << "notch " << button;
        }
    }
}

TEST_F(WheelOnX, ANotchOverTheTabStripTurnsNoPage) {
    gui::FormView& view = start_metering();
    app::Form1& f = *form;
    auto* bar = view.window()->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    for (int page : {0, 3, 7}) {
        SCOPED_TRACE(page);
        f.SSTab1.set_Tab(page);
        gui_test::settle();
        ASSERT_TRUE(point_at(*bar));
        for (const char* button : {kNotchDown, kNotchUp}) {
            ASSERT_TRUE(notch(*bar, button)) << "the notch never reached the tab strip";
            EXPECT_EQ(f.SSTab1.Tab(), page) << "notch " << button;
            EXPECT_EQ(bar->currentIndex(), page) << "notch " << button;
        }
    }
}

TEST_F(WheelOnX, TheBoxThatHasTheFocusTakesTheWheel) {
    gui::FormView& view = start_metering();
    app::Form1& f = *form;
    QWidget* box = view.widget(f.Combo8);
    ASSERT_NE(box, nullptr);
    box->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(gui_test::wait_until([&] { return box->hasFocus(); }, kRealInputWaitMs));
    ASSERT_TRUE(point_at(*box));
    const std::string before = f.Combo8.Text();
    // Down from the list's first entry, up from any other: the choice moves either way.
    ASSERT_TRUE(notch(*box, f.Combo8.ListIndex() == 0 ? kNotchDown : kNotchUp));
    EXPECT_NE(f.Combo8.Text(), before);
    EXPECT_EQ(qobject_cast<QComboBox*>(box)->currentText().toStdString(), f.Combo8.Text());
    EXPECT_EQ(stored("CTFrq", "Frq"), f.Combo8.Text());
}

}  // namespace
