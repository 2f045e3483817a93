// Form views: a form from a small layout shown as widgets; the operator's actions reach the
// model and raise its events; program writes show at once without coming back as events.

#include "gui/form_view.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "forms/check_box.h"
#include "forms/combo_box.h"
#include "forms/command_button.h"
#include "forms/control_array.h"
#include "forms/frame.h"
#include "forms/grid.h"
#include "forms/label.h"
#include "forms/layout_loader.h"
#include "forms/status_bar.h"
#include "forms/tab_strip.h"
#include "forms/text_box.h"
#include "gui/bindings/status_bar_binding.h"
#include "gui/bindings/tab_strip_binding.h"
#include "gui/draw_now.h"
#include "gui/qt_runtime.h"
#include "gui/qt_style.h"
#include "gui_test_support.h"

namespace {

constexpr const char* kLayout = R"(form TestForm
Caption = "测试窗口"
KeyPreview = True
Width = 6000
Height = 4500
control TextBox Text1
Left = 150
Top = 150
Width = 1500
Height = 300
TabIndex = 0
control ComboBox Combo1
Style = 2
List = "甲", "乙", "丙"
Left = 1800
Top = 150
Width = 1500
Height = 300
TabIndex = 1
control CheckBox Check1
Caption = "修约"
Left = 3450
Top = 150
Width = 1200
Height = 300
TabIndex = 2
control CommandButton Command1
Caption = "开始"
Left = 4800
Top = 150
Width = 900
Height = 375
TabIndex = 3
control Frame Frame1
Caption = "极性"
Left = 150
Top = 600
Width = 2400
Height = 1200
control Label Label1
Caption = "就绪"
Left = 150
Top = 300
Width = 1200
Height = 300
Container = Frame1
control TabStrip SSTab1
Tabs = 3
TabCaption(0) = "CT设置"
TabCaption(1) = "CT励磁特性"
TabCaption(2) = "CT变比"
Left = 2700
Top = 600
Width = 3000
Height = 1500
TabIndex = 4
control Label Label2
Caption = "第二页"
Left = 300
Top = 600
Width = 1200
Height = 300
Container = SSTab1, 1
control Grid Grid1
Rows = 3
Cols = 2
FixedRows = 1
FixedCols = 0
ColWidth(0) = 900
ColWidth(1) = 1200
Left = 150
Top = 2250
Width = 2400
Height = 1200
control StatusBar StatusBar1
Panels = 2
PanelKey(1) = "a"
PanelText(1) = "就绪"
PanelWidth(1) = 1500
PanelKey(2) = "b"
PanelText(2) = "二"
PanelWidth(2) = 1500
Left = 0
Top = 3900
Width = 6000
Height = 375
)";

class TestForm : public forms::Form {
  public:
    TestForm() : Form("TestForm") {
        problems = forms::load_layout(*this, kLayout);
        // Digits only, as the entry filters do it.
        Text1.KeyPress = [](int& ascii) {
            if (ascii != 8 && (ascii < '0' || ascii > '9')) ascii = 0;
        };
        Text1.Change = [this] { ++text_changes; };
        Combo1.Click = [this] { ++combo_clicks; };
        Check1.Click = [this] { ++check_clicks; };
        Command1.Click = [this] { ++button_clicks; };
        Label1.Click = [this] { ++label_clicks; };
        Frame1.MouseMove = [this](int, int, double x, double y) { frame_moves.push_back({x, y}); };
        SSTab1.Click = [this](int previous) { tab_clicks.push_back(previous); };
        SSTab1.KeyUp = [this](int& key, int) { strip_keys_up.push_back(key); };
        KeyDown = [this](int& key, int) { keys_down.push_back(key); };
        KeyUp = [this](int& key, int) { keys_up.push_back(key); };
        StatusBar1.PanelClick = [this](forms::Panel& panel) {
            panel_clicks.push_back(panel.Index());
        };
        Unload = [this](int&) { ++unloads; };
    }

    forms::TextBox Text1{*this, "Text1"};
    forms::ComboBox Combo1{*this, "Combo1"};
    forms::CheckBox Check1{*this, "Check1"};
    forms::CommandButton Command1{*this, "Command1"};
    forms::Frame Frame1{*this, "Frame1"};
    forms::Label Label1{*this, "Label1"};
    forms::TabStrip SSTab1{*this, "SSTab1"};
    forms::Label Label2{*this, "Label2"};
    forms::Grid Grid1{*this, "Grid1"};
    forms::StatusBar StatusBar1{*this, "StatusBar1"};

    std::vector<forms::LayoutProblem> problems;
    int text_changes = 0, combo_clicks = 0, check_clicks = 0, button_clicks = 0;
    int label_clicks = 0, unloads = 0;
    std::vector<std::pair<double, double>> frame_moves;
    std::vector<int> tab_clicks, strip_keys_up, keys_down, keys_up, panel_clicks;
};

class FormViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gui_test::ensure_application();
        platform::set_runtime(&runtime_);
        ASSERT_TRUE(form_.problems.empty()) << forms::describe(form_.problems, "TestForm");
        form_.Show();
        view_ = std::make_unique<gui::FormView>(form_);
    }
    void TearDown() override {
        view_.reset();
        platform::set_runtime(nullptr);
    }

    template <class W>
    W* widget_of(const forms::Control& control) {
        return qobject_cast<W*>(view_->widget(control));
    }
    static void key(QObject* target, QEvent::Type type, int qt_key, const QString& text = {}) {
        QKeyEvent event(type, qt_key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(target, &event);
    }
    static void mouse(QWidget* target, QEvent::Type type, QPoint at,
                      Qt::MouseButton button = Qt::LeftButton) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                ? Qt::NoButton
                : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }

    gui::QtRuntime runtime_;
    TestForm form_;
    std::unique_ptr<gui::FormView> view_;
};

TEST_F(FormViewTest, ShowsTheLayoutAtItsPixelPositions) {
    EXPECT_EQ(view_->window()->windowTitle(), QString::fromUtf8("测试窗口"));
    EXPECT_EQ(view_->window()->frameGeometry().size(), QSize(400, 300));  // the outer size
    EXPECT_TRUE(view_->window()->isVisible());
    auto* edit = widget_of<QLineEdit>(form_.Text1);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->geometry(), QRect(10, 10, 100, 20));
    auto* combo = widget_of<QComboBox>(form_.Combo1);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_FALSE(combo->isEditable());
    auto* label = widget_of<QLabel>(form_.Label1);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromUtf8("就绪"));
    // Inside its frame, at the frame's coordinates.
    EXPECT_EQ(label->parentWidget(), view_->widget(form_.Frame1));
    EXPECT_EQ(label->geometry().topLeft(), QPoint(10, 20));
    auto* table = widget_of<QTableWidget>(form_.Grid1);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->columnWidth(1), 80);
}

TEST_F(FormViewTest, TypedKeysPassTheModelsFiltersAndRaiseChange) {
    auto* edit = widget_of<QLineEdit>(form_.Text1);
    ASSERT_NE(edit, nullptr);
    struct Step {
        int qt_key;
        QString text;
        const char* model_text;
        int changes;
    };
    const Step steps[] = {
        {Qt::Key_1, "1", "1", 1},
        {Qt::Key_X, "x", "1", 1},  // refused by the KeyPress filter
        {Qt::Key_2, "2", "12", 2},
        {Qt::Key_Backspace, "\b", "1", 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.model_text);
        key(edit, QEvent::KeyPress, step.qt_key, step.text);
        key(edit, QEvent::KeyRelease, step.qt_key, step.text);
        EXPECT_EQ(form_.Text1.Text(), step.model_text);
        EXPECT_EQ(edit->text(), QString::fromUtf8(step.model_text));
        EXPECT_EQ(form_.text_changes, step.changes);
    }
    // Key codes reached the form first (key preview), the letter included.
    EXPECT_EQ(form_.keys_down, (std::vector<int>{'1', 'X', '2', 8}));
}

TEST_F(FormViewTest, OperatorPicksAndClicksReachTheModel) {
    auto* combo = widget_of<QComboBox>(form_.Combo1);
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(1);
    combo->activated(1);  // what the widget reports when the operator picks an item
    EXPECT_EQ(form_.Combo1.ListIndex(), 1);
    EXPECT_EQ(form_.Combo1.Text(), "乙");
    EXPECT_EQ(form_.combo_clicks, 1);

    auto* check = widget_of<QCheckBox>(form_.Check1);
    ASSERT_NE(check, nullptr);
    check->click();
    EXPECT_EQ(form_.Check1.Value(), 1);
    EXPECT_EQ(form_.check_clicks, 1);
    EXPECT_EQ(check->checkState(), Qt::Checked);

    auto* button = widget_of<QPushButton>(form_.Command1);
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(form_.button_clicks, 1);

    // A disabled control takes nothing, whatever its widget does.
    form_.Command1.set_Enabled(false);
    EXPECT_FALSE(button->isEnabled());
    button->clicked();
    EXPECT_EQ(form_.button_clicks, 1);
}

TEST_F(FormViewTest, ProgramWritesShowAtOnceWithoutComingBackAsEvents) {
    // An entry box's text shows once the program's event is over.
    form_.Text1.set_Text("42");
    EXPECT_EQ(widget_of<QLineEdit>(form_.Text1)->text(), "");
    gui_test::settle();
    EXPECT_EQ(widget_of<QLineEdit>(form_.Text1)->text(), "42");
    EXPECT_EQ(form_.text_changes, 1);  // the program's own write, once

    form_.Combo1.set_ListIndex(2);
    EXPECT_EQ(widget_of<QComboBox>(form_.Combo1)->currentIndex(), 2);
    EXPECT_EQ(form_.combo_clicks, 1);

    form_.Check1.set_Value(2);
    EXPECT_EQ(widget_of<QCheckBox>(form_.Check1)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(form_.check_clicks, 1);

    form_.Label1.set_Caption("正在运行......");
    EXPECT_EQ(widget_of<QLabel>(form_.Label1)->text(), QString::fromUtf8("正在运行......"));
    form_.Label1.set_Visible(false);
    EXPECT_TRUE(widget_of<QLabel>(form_.Label1)->isHidden());
    form_.Text1.Move(300, 450, 1500, 300);
    EXPECT_EQ(widget_of<QLineEdit>(form_.Text1)->geometry(), QRect(20, 30, 100, 20));

    // A grid's texts show once the program's event is over, all that changed at once.
    form_.Grid1.set_TextMatrix(1, 1, "0.0123");
    gui_test::settle();
    EXPECT_EQ(widget_of<QTableWidget>(form_.Grid1)->item(1, 1)->text(), "0.0123");
    form_.Grid1.set_Rows(5);
    EXPECT_EQ(widget_of<QTableWidget>(form_.Grid1)->rowCount(), 5);
}

// The program writes a grid cell by cell through its current cell (the ratio test clears the
// result grids so, ending at row 4, column 1 here): the cell it wrote last is the current one
// but is not left highlighted, neither after the program's writes nor after a click.
TEST_F(FormViewTest, TheCurrentCellOfAGridIsNotLeftHighlighted) {
    auto* table = widget_of<QTableWidget>(form_.Grid1);
    form_.Grid1.set_Rows(5);
    for (int r = 1; r < 5; ++r) {
        for (int c = 0; c < 2; ++c) {
            form_.Grid1.set_Row(r);
            form_.Grid1.set_Col(c);
            form_.Grid1.set_Text("");
        }
    }
    EXPECT_EQ(table->currentRow(), 4);
    EXPECT_EQ(table->currentColumn(), 1);
    EXPECT_TRUE(table->selectedItems().isEmpty());
    EXPECT_FALSE(table->item(4, 1) != nullptr && table->item(4, 1)->isSelected());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(2, 0)).center());
    EXPECT_TRUE(table->selectedItems().isEmpty());
}

// A grid filled cell by cell, cleared, recoloured, realigned and reshaped shows, after every
// step, each cell's text with its alignment and its shading (heading or body) as the model has
// them.
TEST_F(FormViewTest, AGridShowsItsModelAfterEveryKindOfChange) {
    auto* table = widget_of<QTableWidget>(form_.Grid1);
    forms::Grid& g = form_.Grid1;
    const auto expect_shown = [&](const char* step) {
        SCOPED_TRACE(step);
        gui_test::settle();  // the texts show once the program's event is over
        ASSERT_EQ(table->rowCount(), g.Rows());
        ASSERT_EQ(table->columnCount(), g.Cols());
        const QColor heading = gui::to_qcolor(vb::vbButtonFace);
        for (int r = 0; r < g.Rows(); ++r) {
            for (int c = 0; c < g.Cols(); ++c) {
                const QTableWidgetItem* item = table->item(r, c);
                ASSERT_NE(item, nullptr) << r << ", " << c;
                EXPECT_EQ(item->text(), QString::fromStdString(g.TextMatrix(r, c))) << r << c;
                const bool right = g.ColAlignment(c) == 1 ||
                                   (g.ColAlignment(c) == 9 && !g.TextMatrix(r, c).empty() &&
                                    g.TextMatrix(r, c) != "Urms");
                EXPECT_EQ((item->textAlignment() & Qt::AlignRight) != 0, right) << r << c;
                const bool fixed = r < g.FixedRows() || c < g.FixedCols();
                EXPECT_EQ(item->background().color(),
                          fixed ? heading : gui::to_qcolor(g.BackColor()))
                    << r << c;
            }
        }
    };
    g.set_Rows(4);
    g.set_TextMatrix(0, 1, "Urms");
    for (int r = 1; r < 4; ++r) g.set_TextMatrix(r, 1, std::to_string(r * 1.5));
    expect_shown("filled");
    g.set_ColAlignment(1, 9);
    expect_shown("numbers to the right");
    g.set_TextMatrix(2, 1, "1.5");  // the text another cell has
    g.set_TextMatrix(3, 1, "");
    expect_shown("rewritten");
    g.set_BackColor(vb::RGB(255, 255, 192));
    expect_shown("recoloured");
    g.set_FixedCols(1);
    expect_shown("a heading column");
    g.Clear();
    expect_shown("cleared");
    g.set_Cols(3);
    g.set_TextMatrix(3, 2, "7");
    expect_shown("a column more");
}

// A caption shows its text as written: an "&" is an "&", never a shortcut mark that hides it
// and underlines the next character.
TEST_F(FormViewTest, AnAmpersandInACaptionIsShownAsWritten) {
    const std::string caption = "PT试验(变比&极性)";
    const QString shown = QString::fromUtf8("PT试验(变比&极性)");
    form_.Command1.set_Caption(caption);
    form_.Check1.set_Caption(caption);
    form_.Frame1.set_Caption(caption);
    form_.Label1.set_Caption(caption);
    form_.SSTab1.set_TabCaption(0, caption);
    auto* button = widget_of<QPushButton>(form_.Command1);
    auto* check = widget_of<QCheckBox>(form_.Check1);
    auto* frame = widget_of<QGroupBox>(form_.Frame1);
    auto* label = widget_of<QLabel>(form_.Label1);
    auto* tabs = view_->window()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    // What the widgets draw: their text with every "&&" drawn as one "&" and no shortcut.
    for (const QString& text : {button->text(), check->text(), frame->title(), tabs->tabText(0)}) {
        EXPECT_TRUE(QKeySequence::mnemonic(text).isEmpty()) << text.toStdString();
        EXPECT_EQ(QString(text).replace(QStringLiteral("&&"), QStringLiteral("&")), shown)
            << text.toStdString();
    }
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), shown);
}

TEST_F(FormViewTest, FunctionKeysReachTheFormWhereverTheFocusIs) {
    form_.Text1.SetFocus();
    QWidget* edit = view_->widget(form_.Text1);
    for (int qt_key : {Qt::Key_F2, Qt::Key_F3}) {
        key(edit, QEvent::KeyPress, qt_key);
        key(edit, QEvent::KeyRelease, qt_key);
    }
    EXPECT_EQ(form_.keys_down, (std::vector<int>{0x71, 0x72}));
    EXPECT_EQ(form_.keys_up, (std::vector<int>{0x71, 0x72}));
    EXPECT_EQ(form_.Text1.Text(), "");  // function keys type nothing

    // Also with the focus on no control: the window gets them.
    key(view_->window(), QEvent::KeyRelease, Qt::Key_F3);
    EXPECT_EQ(form_.keys_up.back(), 0x72);
    // A repeated key's releases before the last one are not key-ups.
    QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(edit, &repeat);
    EXPECT_EQ(form_.keys_up.size(), 3u);
}

TEST_F(FormViewTest, TabReleasedOnTheTabStripReachesIt) {
    auto* strip = dynamic_cast<gui::TabStripBinding*>(view_->binding(form_.SSTab1));
    ASSERT_NE(strip, nullptr);
    // The operator tabs onto the strip: the model's focus follows.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(strip->bar(), &focus);
    EXPECT_EQ(form_.ActiveControl(), &form_.SSTab1);
    key(strip->bar(), QEvent::KeyRelease, Qt::Key_Tab, "\t");
    EXPECT_EQ(form_.strip_keys_up, std::vector<int>{9});
    EXPECT_EQ(form_.keys_up, std::vector<int>{9});  // the form saw it first
    EXPECT_TRUE(form_.keys_down.empty());           // Tab moves the focus; it is no key down
}

TEST_F(FormViewTest, TabStripPagesFollowTheOperatorAndTheProgram) {
    auto* strip = dynamic_cast<gui::TabStripBinding*>(view_->binding(form_.SSTab1));
    ASSERT_NE(strip, nullptr);
    QWidget* page_label = view_->widget(form_.Label2);
    EXPECT_FALSE(page_label->isVisibleTo(view_->window()));

    strip->bar()->setCurrentIndex(1);  // as a click on the second tab does
    EXPECT_EQ(form_.SSTab1.Tab(), 1);
    EXPECT_EQ(form_.tab_clicks, std::vector<int>{0});
    EXPECT_TRUE(page_label->isVisibleTo(view_->window()));

    form_.SSTab1.set_TabEnabled(2, false);
    EXPECT_FALSE(strip->bar()->isTabEnabled(2));
    form_.SSTab1.set_Tab(0);
    EXPECT_EQ(strip->bar()->currentIndex(), 0);
    EXPECT_EQ(form_.tab_clicks, (std::vector<int>{0, 1}));  // the program's write, once
    EXPECT_FALSE(page_label->isVisibleTo(view_->window()));
}

// The box keeps the items it already shows in order and makes the rest anew.
TEST_F(FormViewTest, AComboShowsItsItemsAfterEveryKindOfListChange) {
    auto* combo = widget_of<QComboBox>(form_.Combo1);
    ASSERT_NE(combo, nullptr);
    const auto shown = [combo] {
        std::vector<std::string> items;
        for (int i = 0; i < combo->count(); ++i) items.push_back(combo->itemText(i).toStdString());
        return items;
    };
    const struct {
        const char* what;
        std::function<void(forms::ComboBox&)> change;
    } changes[] = {
        {"an item added at the end", [](forms::ComboBox& c) { c.AddItem("丁"); }},
        {"an item added at the front", [](forms::ComboBox& c) { c.AddItem("戊", 0); }},
        {"an item added in the middle", [](forms::ComboBox& c) { c.AddItem("己", 2); }},
        {"the last item removed", [](forms::ComboBox& c) { c.RemoveItem(c.ListCount() - 1); }},
        {"an item in the middle removed", [](forms::ComboBox& c) { c.RemoveItem(1); }},
        {"an item's text changed", [](forms::ComboBox& c) { c.set_List(1, "庚"); }},
        {"an item given the text it had", [](forms::ComboBox& c) { c.set_List(0, c.List(0)); }},
        {"the list cleared", [](forms::ComboBox& c) { c.Clear(); }},
        {"items added to an empty list",
         [](forms::ComboBox& c) {
             c.AddItem("甲");
             c.AddItem("甲");
         }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.change(form_.Combo1);
        EXPECT_EQ(shown(), form_.Combo1.items());
        EXPECT_EQ(combo->currentIndex(), form_.Combo1.ListIndex());
    }
}

// The drop-down list is made when it is first opened, and then shows the box's items in the
// box's font, whatever font changes came before (and after).
TEST_F(FormViewTest, AComboListOpenedFirstLateHasTheBoxsFontAndItems) {
    for (int style : {0, 2}) {  // an entry box with a list, a pick list
        SCOPED_TRACE(style);
        TestForm form;
        form.Combo1.set_Style(style);
        form.Combo1.set_FontSize(14);
        form.Show();
        gui::FormView view(form);
        form.Combo1.set_FontBold(true);
        auto* combo = qobject_cast<QComboBox*>(view.widget(form.Combo1));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->isEditable(), style == 0);
        EXPECT_EQ(combo->findChild<QFrame*>(QString(), Qt::FindDirectChildrenOnly), nullptr)
            << "the list is made before it is opened";
        combo->showPopup();
        const QWidget* list = combo->view();
        EXPECT_TRUE(list->isVisible());
        EXPECT_EQ(list->font(), combo->font());
        EXPECT_TRUE(list->font().bold());
        EXPECT_EQ(combo->view()->model()->rowCount(), form.Combo1.ListCount());
        combo->hidePopup();
        form.Combo1.set_FontSize(10);  // once made, the list follows the box at once
        EXPECT_EQ(combo->view()->font(), combo->font());
        EXPECT_EQ(combo->view()->font().pixelSize(), combo->font().pixelSize());
    }
}

// A control on a page not shown when the view is made gets its widget only when something needs
// it; the widget then shows the model as it stands, changes made meanwhile included.
TEST_F(FormViewTest, AControlOnAPageNotShownGetsItsWidgetWhenNeeded) {
    const struct {
        const char* what;
        std::function<void(TestForm&, gui::FormView&)> need;
        bool seen;  // the label is on the screen after it
    } cases[] = {
        {"its page is shown by the program",
         [](TestForm& f, gui::FormView&) { f.SSTab1.set_Tab(1); }, true},
        {"its page is shown by the operator",
         [](TestForm& f, gui::FormView& v) {
             auto* strip = dynamic_cast<gui::TabStripBinding*>(v.binding(f.SSTab1));
             strip->bar()->setCurrentIndex(1);
         },
         true},
        {"the window was painted and the loop turned",
         [](TestForm&, gui::FormView& v) {
             gui::draw_window_now(*v.window());
             QCoreApplication::processEvents();
         },
         false},
        {"its widget is asked for", [](TestForm& f, gui::FormView& v) { v.widget(f.Label2); },
         false},
        {"it moves to a container shown",
         [](TestForm& f, gui::FormView&) { f.Label2.set_Container(&f.Frame1); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestForm form;
        form.Show();
        gui::FormView view(form);
        const auto made_label = [&view]() -> QLabel* {
            for (QLabel* label : view.window()->findChildren<QLabel*>()) {
                if (label->text() == QString::fromUtf8("改过")) return label;
            }
            return nullptr;
        };
        ASSERT_TRUE(view.has_put_off_widgets());
        form.Label2.set_Caption("改过");
        form.Label2.set_Left(450);
        EXPECT_EQ(made_label(), nullptr);  // nothing made yet, whatever changed

        c.need(form, view);
        EXPECT_FALSE(view.has_put_off_widgets());
        QLabel* label = made_label();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label, view.widget(form.Label2));
        EXPECT_EQ(label->x(), 30);  // 450 twips
        EXPECT_EQ(label->isVisibleTo(view.window()), c.seen);
        form.Label2.set_Caption("再改");  // and it follows the model from now on
        EXPECT_EQ(label->text(), QString::fromUtf8("再改"));
    }
}

TEST_F(FormViewTest, MouseOverAFrameAndClicksOnALabelAndAPanel) {
    QWidget* frame = view_->widget(form_.Frame1);
    mouse(frame, QEvent::MouseMove, QPoint(10, 4));
    ASSERT_EQ(form_.frame_moves.size(), 1u);
    EXPECT_EQ(form_.frame_moves[0], std::make_pair(150.0, 60.0));  // twips

    QWidget* label = view_->widget(form_.Label1);
    mouse(label, QEvent::MouseButtonPress, QPoint(5, 5));
    mouse(label, QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_EQ(form_.label_clicks, 1);
    EXPECT_TRUE(form_.frame_moves.size() == 1u);  // the label's events are not the frame's

    auto* bar = dynamic_cast<gui::StatusBarBinding*>(view_->binding(form_.StatusBar1));
    ASSERT_NE(bar, nullptr);
    const int x = gui::twips_to_px(form_.StatusBar1.panel_left(1)) + 5;
    mouse(bar->widget(), QEvent::MouseButtonPress, QPoint(x, 5));
    mouse(bar->widget(), QEvent::MouseButtonRelease, QPoint(x, 5));
    EXPECT_EQ(form_.panel_clicks, std::vector<int>{2});
}

TEST_F(FormViewTest, ClosingTheWindowUnloadsTheForm) {
    view_->window()->close();
    EXPECT_EQ(form_.unloads, 1);
    EXPECT_FALSE(form_.Loaded());
    EXPECT_FALSE(view_->window()->isVisible());
}

TEST_F(FormViewTest, ControlsLoadedLaterGetWidgets) {
    forms::ControlArray<forms::Label> labels{form_, "Label48"};
    forms::Label& added = labels.Load(2);
    added.set_Caption("查看接线图");
    auto* shown = widget_of<QLabel>(added);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), QString::fromUtf8("查看接线图"));
    // Moved into the status bar, it lies there on top.
    added.set_Container(&form_.StatusBar1);
    EXPECT_EQ(shown->parentWidget(), view_->widget(form_.StatusBar1));
}

// A disabled label, frame caption, check-box text and text box look disabled: their text is not
// drawn in the colour of the enabled control.
TEST_F(FormViewTest, DisabledControlsShowTheirTextsInTheDisabledColour) {
    form_.Text1.set_Text("123");
    gui_test::settle();
    struct Case {
        const char* what;
        forms::Control& control;
        QPalette::ColorRole text_role;
    };
    const Case cases[] = {
        {"label", form_.Label1, QPalette::WindowText},
        {"frame caption", form_.Frame1, QPalette::WindowText},
        {"check-box text", form_.Check1, QPalette::WindowText},
        {"text box", form_.Text1, QPalette::Text},
    };
    // The pixels drawn in (nearly) the enabled text colour: the cores of the glyphs.
    const auto text_pixels = [](QWidget& widget, QColor text) {
        const QImage image = widget.grab().toImage();
        const auto near = [&text](QColor pixel) {
            return std::abs(pixel.red() - text.red()) < 48 &&
                   std::abs(pixel.green() - text.green()) < 48 &&
                   std::abs(pixel.blue() - text.blue()) < 48;
        };
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) count += near(image.pixelColor(x, y));
        }
        return count;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* widget = view_->widget(c.control);
        ASSERT_NE(widget, nullptr);
        const QColor enabled_text = gui::to_qcolor(c.control.ForeColor());
        EXPECT_EQ(widget->palette().color(QPalette::Active, c.text_role), enabled_text);
        EXPECT_NE(widget->palette().color(QPalette::Disabled, c.text_role), enabled_text);
        EXPECT_GT(text_pixels(*widget, enabled_text), 0);

        c.control.set_Enabled(false);
        EXPECT_FALSE(widget->isEnabled());
        EXPECT_EQ(text_pixels(*widget, enabled_text), 0);

        c.control.set_Enabled(true);
        EXPECT_GT(text_pixels(*widget, enabled_text), 0);
    }
}

}  // namespace
