// The Tab key on the main window as the operator's keyboard gives it (key events through the
// window, each to the widget that has the focus then): one Tab per control walks every page in
// the screen's order and from a page's last control onto the tab strip, which turns the page;
// every box left so keeps what was typed into it, also across a close and a new start; the
// order is the same at every start; and with a transient class the duty-cycle frame beside the
// class's entries is walked as one block after them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "gui/form_view.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/settings_window_on_screen.h"

namespace {

using Walk = std::vector<std::vector<std::string>>;  // per page, the controls Tab stops on

std::string name_of(const forms::Control& c) {
    return c.Index() < 0 ? c.Name() : c.Name() + "(" + std::to_string(c.Index()) + ")";
}

// What the operator types into the boxes that the program keeps for the next start.
const std::map<std::string, std::string> kTyped = {
    {"Text10", "CT-A7"}, {"Text12", "LZZB"},  {"Text13", "SN42"},  {"Combo6", "400"},
    {"Combo20(0)", "5"}, {"Combo20(1)", "6"}, {"Combo20(2)", "7"}, {"Text30", "31"},
    {"Combo13", "70"},   {"Text39", "PT-B"},  {"Text63", "PSN9"},  {"Text64", "JDZ"},
    {"Text25", "110"},
};

// Every page's Tab stops, in order, the page's last control followed by the tab strip.
const Walk kExpected = {
    // "CT设置": the report frame, the button right of it, the parameter frame (boxes hidden or
    // disabled for the CT chosen are no stops), the button at the bottom.
    {"Text10", "Text11", "Text29",     "Text12",     "Text13",     "Command11", "Combo10",
     "Combo9", "Combo3", "Combo6",     "Combo5",     "Combo7",     "Combo1",    "Combo8",
     "Combo4", "Text30", "Combo20(0)", "Combo20(1)", "Combo20(2)", "Command6",  "SSTab1"},
    // "CT励磁特性": the result column (the table and plot take no Tab), the buttons.
    {"Text1",  "Text2",  "Text24",       "Text16",   "Text6",    "Text18", "Text4",
     "Text5",  "Text15", "Text67",       "Text3",    "Text7",    "Text65", "Text22",
     "Text56", "Text17", "Command29(3)", "Command4", "Command5", "SSTab1"},
    // "CT变比": the two grids, the row of boxes under them, the buttons.
    {"MSFlexGrid2", "MSFlexGrid1", "Text32", "Text33", "Text34", "Text23", "Text35", "Text66",
     "Command29(2)", "Command12", "Command13", "SSTab1"},
    // The four panels, left to right and top to bottom, each walked whole.
    {"CheckBox1", "Text27", "Command9", "Text28", "Text36", "Combo13", "Text70", "Command10",
     "Command14", "Text37", "Command15", "Command16", "Text40", "Text41", "Command17", "Command18",
     "Command29(1)", "SSTab1"},
    // "CT自动": the test items row by row, then the two frames below them.
    {"Check1", "Check5",    "Check4",       "Check2",    "Check3",    "Check13", "Check11",
     "Text50", "Text71",    "Text51",       "Check16",   "Text52",    "Text53",  "Text54",
     "Text42", "Text45(0)", "Text47",       "Text43",    "Text45(1)", "Text48",  "Text44",
     "Text46", "Text49",    "Command29(0)", "Command19", "Command20", "SSTab1"},
    // "PT测试": the top frame, the grid beside it, the frame below, the two test panels.
    {"Text39",      "Command25", "Text57",    "Text62",  "Text63",    "Text64",
     "MSFlexGrid4", "Text25",    "Combo17",   "Combo16", "Combo18",   "Combo19",
     "Text26",      "Text38",    "Text72",    "Text31",  "Command21", "Command23",
     "Command26",   "Command30", "Command24", "SSTab1"},
    // "报告": the report contents, then the buttons of both frames.
    {"Text55", "Check12", "Check7", "Check14", "Check8", "Check6", "Check10", "Check15",
     "Command22", "CommandButton1(0)", "CommandButton1(1)", "Command27", "CommandButton1(2)",
     "CommandButton1(4)", "CommandButton1(3)", "SSTab1"},
    // "评估": the marks column, then the verdict column.
    {"TextBox73(0)", "TextBox73(1)", "TextBox73(2)", "TextBox73(3)", "TextBox73(4)", "TextBox73(5)",
     "TextBox73(6)", "TextBox73(7)", "TextBox73(8)", "TextBox73(9)", "TextBox73(11)", "Text21(0)",
     "Text21(1)", "Text21(2)", "Text21(3)", "Text21(4)", "Text21(5)", "Check17", "SSTab1"},
};

class TabWalkOnScreen : public gui_test::SettingsWindowOnScreen {
  protected:
    void SetUp() override {
        SettingsWindowOnScreen::SetUp();
        // A box the program opens fails the test, and is answered so that the walk goes on.
        box_watch_.setInterval(20);
        QObject::connect(&box_watch_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                boxes_opened_.push_back(modal->windowTitle().toStdString());
                modal->close();
            }
        });
        box_watch_.start();
    }
    void TearDown() override {
        box_watch_.stop();
        SettingsWindowOnScreen::TearDown();
    }

    // One key pressed and released on the keyboard: each event to the widget that has the focus
    // at that moment, through the window as the window system delivers them.
    static void key(QWindow* window, Qt::Key k, char text = 0) {
        if (text != 0) {
            QTest::keyClick(window, text);
        } else {
            QTest::keyClick(window, k);
        }
    }

    // From the tab strip on page 0, one Tab after the other through all pages and back to page
    // 0, typing into the boxes of `typed`: where each Tab stopped, page by page.
    Walk walk(gui::FormView& view, const std::map<std::string, std::string>& typed) {
        QWindow* window = view.window()->windowHandle();
        auto* bar = view.window()->findChild<QTabBar*>();
        EXPECT_NE(bar, nullptr);
        if (bar == nullptr || window == nullptr) return {};
        // The operator clicks the tab of the page shown: the strip has the focus.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
        EXPECT_EQ(QApplication::focusWidget(), bar);
        EXPECT_EQ(form->SSTab1.Tab(), 0);
        Walk pages(8);
        int page = 0;
        for (int press = 0; press < 400 && pages[7].size() < 200; ++press) {
            key(window, Qt::Key_Tab);
            const forms::Control* at = view.control_of(QApplication::focusWidget());
            const std::string name = at != nullptr ? name_of(*at) : "(none)";
            pages[static_cast<std::size_t>(page)].push_back(name);
            if (at == &form->SSTab1) {
                if (page == 7) break;
                EXPECT_EQ(form->SSTab1.Tab(), page + 1) << "the release on the strip";
                page = form->SSTab1.Tab();
                continue;
            }
            auto entry = typed.find(name);
            if (entry == typed.end()) continue;
            for (char c : entry->second) key(window, Qt::Key_unknown, c);
        }
        EXPECT_EQ(form->SSTab1.Tab(), 0);
        return pages;
    }

    QTimer box_watch_;
    std::vector<std::string> boxes_opened_;
};

TEST_F(TabWalkOnScreen, OneTabPerBoxThroughEveryPageKeepsEveryValueAcrossARestart) {
    gui::FormView& first = start();
    const Walk typed_in = walk(first, kTyped);
    EXPECT_EQ(typed_in, kExpected);
    // The operator closes the window.
    first.window()->close();
    ASSERT_TRUE(gui_test::wait_until([&] { return !form->Loaded(); }));
    stop();

    gui::FormView& second = start();
    EXPECT_EQ(form->Text10.Text(), "CT-A7");
    EXPECT_EQ(form->Text12.Text(), "LZZB");
    EXPECT_EQ(form->Text13.Text(), "SN42");
    EXPECT_EQ(form->Combo6.Text(), "400");
    EXPECT_EQ(form->Combo20[0].Text(), "5");
    EXPECT_EQ(form->Combo20[1].Text(), "6");
    EXPECT_EQ(form->Combo20[2].Text(), "7");
    EXPECT_EQ(form->Text30.Text(), "31");
    EXPECT_EQ(form->Combo13.Text(), "70");
    EXPECT_EQ(form->Text39.Text(), "PT-B");
    EXPECT_EQ(form->Text63.Text(), "PSN9");
    EXPECT_EQ(form->Text64.Text(), "JDZ");
    EXPECT_EQ(form->Text25.Text(), "110");
    // The same order at the next start.
    EXPECT_EQ(walk(second, {}), kExpected);
    EXPECT_EQ(boxes_opened_, std::vector<std::string>{});
}

// A transient class: the rows of entries left of the duty-cycle frame (its own column among
// them), then the frame's times, then the button below.
TEST_F(TabWalkOnScreen, ATransientClassWalksTheDutyCycleFrameAsOneBlock) {
    gui::FormView& view = start([](app::Form1& f) { choose(f.Combo9, "60044-6"); });
    ASSERT_EQ(form->Combo10.Text(), "TPY");
    Walk expected = kExpected;
    expected[0] = {"Text10",   "Text11",     "Text29",     "Text12",     "Text13",  "Command11",
                   "Combo10",  "Combo9",     "Combo6",     "Combo7",     "Combo12", "Combo1",
                   "Combo8",   "Combo11",    "Combo4",     "Text30",     "Text68",  "Text69",
                   "Combo15",  "Combo20(0)", "Combo20(1)", "Combo20(2)", "Text19",  "Text58",
                   "Command6", "SSTab1"};
    EXPECT_EQ(walk(view, {}), expected);
    EXPECT_EQ(boxes_opened_, std::vector<std::string>{});
}

}  // namespace
