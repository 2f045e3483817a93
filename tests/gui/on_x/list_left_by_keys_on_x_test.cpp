// An editable drop-down box's list, opened by a click on its arrow and left by a real key (Tab
// or Return, sent by xdotool to the main window on an X server of the test program's own): the
// list opens on the entry the box shows (none when it shows none of them), and left without a
// move it takes nothing: the box shows and holds what it did before, and whatever the settings
// file holds for a box (the program stores a box's text as it loses the focus, too) is what that
// box shows. Every editable box the window shows, on a fresh start, after class M (whose
// lower-limit burden boxes show texts written without a list position) and after class TPY
// (its Kssc and time-constant boxes). A move first (Down) and the key takes the entry moved to.
//
// ZEM_LIST_SHOTS names a folder to keep a picture of the screen with each list open.
//
// Where no X server can be started or xdotool is missing, every case is skipped with the
// reason.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/form1.h"
#include "gui/form_view.h"
#include "settings/settings_file.h"
#include "settings/settings_keys.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/on_x/real_input.h"
#include "tests/gui/on_x/settings_window_on_x.h"

namespace {

using gui_test::kRealInputWaitMs;
using gui_test::run_xdotool;

std::string name_of(const forms::Control& c) {
    return c.Index() < 0 ? c.Name() : c.Name() + "(" + std::to_string(c.Index()) + ")";
}

// How the list is left.
struct Leave {
    const char* key;  // xdotool's name of it
    bool moves_on;    // the focus goes on to the next control
};
const Leave kLeaves[] = {{"Tab", true}, {"Return", false}};

// One row of the table the test prints: a box, the key, and what happened.
struct Row {
    std::string box, key, shown, opened_on, shown_after, text_after;
    std::string stored_otherwise;  // the boxes whose stored value is not what they show
};

void print_table(const char* start, const std::vector<Row>& rows) {
    std::printf("%s: every editable list opened by its arrow and left by a key, no move\n", start);
    std::printf("  %-11s %-7s %-7s %-14s %-7s %-7s %s\n", "box", "key", "shows", "list opens on",
                "shows", "holds", "stored");
    for (const Row& r : rows) {
        std::printf("  %-11s %-7s %-7s %-14s %-7s %-7s %s\n", r.box.c_str(), r.key.c_str(),
                    r.shown.c_str(), r.opened_on.c_str(), r.shown_after.c_str(),
                    r.text_after.c_str(),
                    r.stored_otherwise.empty() ? "as shown" : r.stored_otherwise.c_str());
    }
}

class ListLeftByKeysOnX : public gui_test::SettingsWindowOnX {
  protected:
    // The editable boxes the window shows on `page`, usable.
    std::vector<forms::ComboBox*> editable_boxes_on(int page) {
        form->SSTab1.set_Tab(page);
        gui_test::settle();
        std::vector<forms::ComboBox*> boxes;
        for (forms::Control* c : form->controls()) {
            auto* box = dynamic_cast<forms::ComboBox*>(c);
            if (box == nullptr || !box->editable()) continue;
            QWidget* widget = view_->widget(*box);
            if (widget != nullptr && widget->isVisible() && widget->isEnabled()) {
                boxes.push_back(box);
            }
        }
        return boxes;
    }

    // A click on the box's arrow with the real pointer; the box's widget once its list is open,
    // or nullptr.
    QComboBox* open_list(forms::ComboBox& box) {
        auto* combo = qobject_cast<QComboBox*>(view_->widget(box));
        if (combo == nullptr) return nullptr;
        const QPoint arrow = combo->mapToGlobal(QPoint(combo->width() - 6, combo->height() / 2));
        if (!run_xdotool({"mousemove", std::to_string(arrow.x()), std::to_string(arrow.y()),
                          "click", "1"})) {
            return nullptr;
        }
        const bool open = gui_test::wait_until(
            [&] {
                return combo->view()->isVisible() &&
                       QApplication::activePopupWidget() == combo->view()->window();
            },
            kRealInputWaitMs);
        return open ? combo : nullptr;
    }

    // Presses `key` in the open list of `combo`; whether the list closed (and, for a key that
    // moves on, the focus left the box).
    bool leave(QComboBox& combo, const Leave& leave) {
        if (!run_xdotool({"key", leave.key})) return false;
        return gui_test::wait_until(
            [&] {
                if (combo.view()->isVisible()) return false;
                QWidget* focus = QApplication::focusWidget();
                const bool on_box = focus == &combo || combo.isAncestorOf(focus);
                return !leave.moves_on || !on_box;
            },
            kRealInputWaitMs);
    }

    static std::string highlighted(QComboBox& combo) {
        const QModelIndex current = combo.view()->currentIndex();
        return current.isValid() ? current.data().toString().toStdString() : "(none)";
    }

    // Every editable box of every page: opened, left by each key without a move; the table,
    // printed under `start`'s name.
    std::vector<Row> leave_every_list_unmoved(const std::string& start) {
        std::vector<Row> rows;
        for (int page = 0; page < form->SSTab1.Tabs(); ++page) {
            for (forms::ComboBox* box : editable_boxes_on(page)) {
                for (const Leave& l : kLeaves) {
                    SCOPED_TRACE(name_of(*box) + " left by " + l.key);
                    Row row;
                    row.box = name_of(*box);
                    row.key = l.key;
                    row.shown = box->Text();
                    QComboBox* combo = open_list(*box);
                    if (combo == nullptr) {
                        ADD_FAILURE() << "the list did not open";
                        continue;
                    }
                    row.opened_on = highlighted(*combo);
                    if (const char* shots = std::getenv("ZEM_LIST_SHOTS")) {
                        gui_test::save_screen(*combo,
                                              std::filesystem::path(shots) /
                                                  (start + "_" + row.box + "_" + l.key + ".png"));
                    }
                    const bool listed = combo->findText(QString::fromStdString(row.shown)) >= 0;
                    EXPECT_EQ(row.opened_on, listed ? row.shown : "(none)")
                        << "the list opened on another entry than the box shows";
                    if (!leave(*combo, l)) ADD_FAILURE() << "the key did not close the list";
                    gui_test::settle();
                    row.shown_after = combo->lineEdit()->text().toStdString();
                    row.text_after = box->Text();
                    row.stored_otherwise = stored_otherwise();
                    EXPECT_EQ(row.shown_after, row.shown);
                    EXPECT_EQ(row.text_after, row.shown);
                    EXPECT_EQ(row.stored_otherwise, "") << "stored otherwise than shown";
                    rows.push_back(row);
                }
            }
        }
        print_table(start.c_str(), rows);
        return rows;
    }

    // The boxes whose value the settings file holds otherwise than they show it, with that
    // value ("" when none): the stored editable boxes and the pairs they are stored in.
    std::string stored_otherwise() {
        namespace pairs = settings::pairs;
        app::Form1& f = *form;
        const struct {
            forms::ComboBox* box;
            std::vector<settings::SettingsPair> stored_in;
        } stored[] = {
            {&f.Combo6, {pairs::ct_ipn}},
            {&f.Combo13, {pairs::ct_conversion_temperature}},
            {&f.Combo20[0], {pairs::ct_winding[0]}},
            {&f.Combo20[1], {pairs::ct_winding[1]}},
            {&f.Combo20[2], {pairs::ct_winding[2]}},
            {&f.Combo14[0], {pairs::lower_va_5a, pairs::lower_va_1a}},
            {&f.Combo14[1], {pairs::lower_pf_5a, pairs::lower_pf_1a}},
        };
        const settings::SettingsFile file(ini_path());
        std::string otherwise;
        for (const auto& s : stored) {
            for (const settings::SettingsPair& pair : s.stored_in) {
                std::string value;
                if (file.read_pair(pair, value) && value != s.box->Text()) {
                    otherwise += name_of(*s.box) + "=" + value + " ";
                }
            }
        }
        return otherwise;
    }

    static bool has_row_of(const std::vector<Row>& rows, const std::string& box) {
        for (const Row& r : rows) {
            if (r.box == box) return true;
        }
        return false;
    }

    gui::FormView* view_ = nullptr;
};

TEST_F(ListLeftByKeysOnX, OnAFreshStartAListLeftWithoutAMoveKeepsWhatTheBoxShowed) {
    view_ = &start();
    const std::vector<Row> rows = leave_every_list_unmoved("fresh start");
    // The conversion temperature shows a text written without a list position.
    EXPECT_TRUE(has_row_of(rows, "Combo13"));
}

TEST_F(ListLeftByKeysOnX, AfterClassMAListLeftWithoutAMoveKeepsWhatTheBoxShowed) {
    view_ = &start([](app::Form1& f) { choose(f.Combo10, "M"); });
    const std::vector<Row> rows = leave_every_list_unmoved("after class M");
    // The lower-limit burden boxes, which class M shows.
    EXPECT_TRUE(has_row_of(rows, "Combo14(0)"));
    EXPECT_TRUE(has_row_of(rows, "Combo14(1)"));
}

// The transient classes' boxes (Kssc, the time to the limit) besides.
TEST_F(ListLeftByKeysOnX, AfterClassTpyAListLeftWithoutAMoveKeepsWhatTheBoxShowed) {
    view_ = &start([](app::Form1& f) {
        choose(f.Combo9, "60044-6");
        choose(f.Combo10, "TPY");
    });
    const std::vector<Row> rows = leave_every_list_unmoved("after class TPY");
    EXPECT_TRUE(has_row_of(rows, "Combo11"));
    EXPECT_TRUE(has_row_of(rows, "Combo12"));
}

// A move to the next entry, then the key: the box takes that entry, and stores it.
TEST_F(ListLeftByKeysOnX, AMoveThenTabOrReturnTakesTheEntryMovedTo) {
    view_ = &start();
    app::Form1& f = *form;
    f.SSTab1.set_Tab(3);
    gui_test::settle();
    for (const Leave& l : kLeaves) {
        SCOPED_TRACE(l.key);
        QComboBox* combo = open_list(f.Combo13);
        ASSERT_NE(combo, nullptr) << "the list did not open";
        ASSERT_TRUE(run_xdotool({"key", "Down"}));
        ASSERT_TRUE(gui_test::wait_until([&] { return highlighted(*combo) != f.Combo13.Text(); },
                                         kRealInputWaitMs));
        const std::string moved_to = highlighted(*combo);
        ASSERT_TRUE(leave(*combo, l)) << "the key did not close the list";
        gui_test::settle();
        EXPECT_EQ(f.Combo13.Text(), moved_to);
        EXPECT_EQ(combo->lineEdit()->text().toStdString(), moved_to);
        EXPECT_EQ(stored("CTRctTmp", "RctTmp"), moved_to);
    }
}

}  // namespace
