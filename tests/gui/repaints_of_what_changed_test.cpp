// What an idle or busy window repaints: only what it shows anew. The status bar over ten idle
// seconds of its clock (a virtual one) repaints nothing while the time and date it shows stay;
// the minute's change repaints the time panel alone, and a panel's new text that panel alone.
// An entry box that a click's handler blanks and fills again shows its text once, at the end
// of the event: the same text is neither shown anew nor repainted, a new one is painted once,
// never the blank between. A key that reaches the box before that end edits what the program
// wrote.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/layout_loader.h"
#include "forms/status_bar.h"
#include "forms/text_box.h"
#include "gui/form_view.h"
#include "gui/qt_runtime.h"
#include "gui/qt_style.h"
#include "gui_test_support.h"
#include "tests/support/test_runtime.h"

namespace {

using gui_test::PaintsSeen;

constexpr const char* kBarLayout = R"(form BarForm
Caption = "状态栏"
Width = 6000
Height = 3000
control StatusBar StatusBar1
Panels = 3
PanelText(1) = "就绪"
PanelWidth(1) = 2400
PanelStyle(2) = 5
PanelWidth(2) = 1500
PanelStyle(3) = 6
PanelWidth(3) = 1500
Left = 0
Top = 2200
Width = 6000
Height = 375
)";

class BarForm : public forms::Form {
  public:
    BarForm() : Form("BarForm") { problems = forms::load_layout(*this, kBarLayout); }
    forms::StatusBar StatusBar1{*this, "StatusBar1"};
    std::vector<forms::LayoutProblem> problems;
};

// The status bar shown, on a virtual clock at 9:30:00.
class StatusBarRepaints : public ::testing::Test {
  protected:
    void SetUp() override {
        gui_test::ensure_application();
        rt_.set_local_now({2026, 12, 14, 9, 30, 0});
        ASSERT_TRUE(form_.problems.empty()) << forms::describe(form_.problems, "BarForm");
        form_.Show();
        view_ = std::make_unique<gui::FormView>(form_);
        bar_ = view_->widget(form_.StatusBar1);
        ASSERT_NE(bar_, nullptr);
        clock_ = bar_->findChild<QTimer*>();
        ASSERT_NE(clock_, nullptr);
        gui_test::settle();
        bar_->repaint();  // whatever the showing left to paint, painted now
        paints_ = std::make_unique<PaintsSeen>(*bar_);
    }
    // One second of the clock: the virtual time moves on and the bar's clock ticks.
    void one_second() {
        rt_.advance(1000);
        ASSERT_TRUE(QMetaObject::invokeMethod(clock_, "timeout"));
        gui_test::settle();
    }
    QRect panel_box(int i) const {
        return {gui::twips_to_px(form_.StatusBar1.panel_left(i)), 0,
                gui::twips_to_px(form_.StatusBar1.panel_width(i)), bar_->height()};
    }

    test_support::TestRuntime rt_;
    test_support::ScopedRuntime scoped_{rt_};
    BarForm form_;
    std::unique_ptr<gui::FormView> view_;
    QWidget* bar_ = nullptr;
    QTimer* clock_ = nullptr;
    std::unique_ptr<PaintsSeen> paints_;
};

TEST_F(StatusBarRepaints, TenIdleSecondsRepaintNothingAndTheNewMinuteOnlyTheTimePanel) {
    for (int s = 1; s <= 10; ++s) one_second();
    EXPECT_TRUE(paints_->rects.empty()) << paints_->rects.size() << " repaints in 10 idle seconds";

    // 9:30:10 to 9:31:00: the time shown changes once.
    for (int s = 11; s <= 60; ++s) one_second();
    ASSERT_EQ(paints_->rects.size(), 1u);
    EXPECT_TRUE(panel_box(1).contains(paints_->rects[0])) << "repainted beyond the time panel";
}

TEST_F(StatusBarRepaints, APanelsNewTextRepaintsThatPanelAlone) {
    form_.StatusBar1.Panels(1).set_Text("就绪");  // the same text
    gui_test::settle();
    EXPECT_TRUE(paints_->rects.empty());
    form_.StatusBar1.Panels(1).set_Text("正在测试");
    gui_test::settle();
    ASSERT_EQ(paints_->rects.size(), 1u);
    EXPECT_TRUE(panel_box(0).contains(paints_->rects[0])) << "repainted beyond the text panel";
}

constexpr const char* kBoxLayout = R"(form BoxForm
Caption = "结果"
Width = 4500
Height = 3000
control TextBox Text1
Text = "1.23"
Left = 150
Top = 150
Width = 1500
Height = 300
control CommandButton Command1
Caption = "评估"
Left = 150
Top = 900
Width = 1500
Height = 450
)";

class BoxForm : public forms::Form {
  public:
    BoxForm() : Form("BoxForm") { problems = forms::load_layout(*this, kBoxLayout); }
    forms::TextBox Text1{*this, "Text1"};
    forms::CommandButton Command1{*this, "Command1"};
    std::vector<forms::LayoutProblem> problems;
};

TEST(ResultBoxRepaints, ABoxBlankedAndFilledAgainInOneClickShowsItsTextOnceAtTheEnd) {
    gui_test::ensure_application();
    gui::QtRuntime runtime;
    platform::set_runtime(&runtime);
    struct Case {
        const char* what;
        const char* written_back;  // after the blank
        std::vector<std::string> painted;
    };
    const Case cases[] = {
        {"the same value written back", "1.23", {}},
        {"a new value", "4.56", {"4.56"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxForm form;
        ASSERT_TRUE(form.problems.empty()) << forms::describe(form.problems, "BoxForm");
        form.Command1.Click = [&] {
            form.Text1.set_Text(" ");
            form.Text1.set_Text(c.written_back);
        };
        form.Show();
        gui::FormView view(form);
        auto* edit = qobject_cast<QLineEdit*>(view.widget(form.Text1));
        auto* button = qobject_cast<QPushButton*>(view.widget(form.Command1));
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(button, nullptr);
        // The focus on the button already: the click moves it nowhere (an entry box that loses
        // it is repainted without its caret).
        button->setFocus(Qt::MouseFocusReason);
        gui_test::settle();
        view.window()->repaint();
        PaintsSeen paints(*edit);
        QTest::mouseClick(button, Qt::LeftButton);
        gui_test::settle();
        EXPECT_EQ(edit->text().toStdString(), c.written_back);
        EXPECT_EQ(paints.texts, c.painted);
    }
    platform::set_runtime(nullptr);
}

// The operator's key comes before the loop showed the program's write: it edits the text the
// program wrote, where the program left the caret (at the start), whichever way the box takes
// the key (a character typed, or an edit of the box's own).
TEST(ResultBoxRepaints, AKeyBeforeTheWriteIsShownEditsWhatTheProgramWrote) {
    gui_test::ensure_application();
    gui::QtRuntime runtime;
    platform::set_runtime(&runtime);
    struct Case {
        Qt::Key key;
        const char* expected;
    };
    const Case cases[] = {{Qt::Key_Delete, "00"}, {Qt::Key_8, "8600"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        BoxForm form;
        form.Show();
        gui::FormView view(form);
        auto* edit = qobject_cast<QLineEdit*>(view.widget(form.Text1));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        gui_test::settle();
        form.Text1.set_Text("600");
        QTest::keyClick(edit, c.key);
        EXPECT_EQ(form.Text1.Text(), c.expected);
        gui_test::settle();
        EXPECT_EQ(edit->text().toStdString(), c.expected);
    }
    platform::set_runtime(nullptr);
}

}  // namespace
