// A grid under the operator's keys and mouse: a key that moves the current cell brings it into
// view, out from under the fixed rows and columns; a typed character moves nothing; a grid the
// program clears to fill anew opens at its top; the fixed panes scroll in the table's scroll mode
// when it changes; a click on a fixed cell gives the grid the focus before its click, as a click on
// any other cell does. ZEM_GRID_SHOTS names a folder to keep the pictures of the key moves in.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "form_on_screen.h"
#include "forms/grid.h"
#include "forms/layout_loader.h"
#include "forms/text_box.h"
#include "gui/form_view.h"
#include "gui_test_support.h"

namespace {

constexpr const char* kLayout = R"layout(form KeyGridForm
Caption = "Grid"
Width = 7200
Height = 5400
control TextBox Text1
Left = 120
Top = 120
Width = 1500
Height = 360
control Grid Grid1
Left = 120
Top = 600
Width = 6000
Height = 3900
Rows = 50
Cols = 12
FixedRows = 1
FixedCols = 1
)layout";

class KeyGridForm : public forms::Form {
  public:
    KeyGridForm() : Form("KeyGridForm") {
        problems = forms::load_layout(*this, kLayout);
        for (int r = 0; r < Grid1.Rows(); ++r) {
            for (int c = 0; c < Grid1.Cols(); ++c) {
                Grid1.set_TextMatrix(r, c, std::to_string(r) + "/" + std::to_string(c));
            }
        }
        for (int c = 0; c < Grid1.Cols(); ++c) Grid1.set_ColWidth(c, 1200);
        Text1.LostFocus = [this] { log.push_back("Text1_LostFocus"); };
        Grid1.GotFocus = [this] { log.push_back("Grid1_GotFocus"); };
        Grid1.Click = [this] { log.push_back("Grid1_Click"); };
    }
    forms::TextBox Text1{*this, "Text1"};
    forms::Grid Grid1{*this, "Grid1"};
    std::vector<forms::LayoutProblem> problems;
    std::vector<std::string> log;
};

class GridKeysTest : public gui_test::FormOnScreen<KeyGridForm> {
  protected:
    QTableWidget& table() { return *qobject_cast<QTableWidget*>(view_->widget(form_.Grid1)); }
    // The fixed panes laid over the table (children of it that show the same cells).
    QList<QTableView*> panes() { return table().findChildren<QTableView*>(); }
    int fixed_height() { return table().rowHeight(0); }
    int fixed_width() { return table().columnWidth(0); }
    // Whether the current cell shows whole between the fixed panes and the far edges.
    bool current_in_view() {
        const QRect cell = table().visualRect(table().currentIndex());
        const QRect free(QPoint(fixed_width(), fixed_height()),
                         table().viewport()->rect().bottomRight());
        return free.contains(cell);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(table().window()->windowHandle(), key, modifiers);
        gui_test::settle();
    }
    std::filesystem::path shots() {
        if (const char* keep = std::getenv("ZEM_GRID_SHOTS")) return keep;
        return std::filesystem::temp_directory_path();
    }
    // The operator clicks into a body cell: the grid has the focus.
    void click_cell(int row, int col) {
        QTableWidget& t = table();
        QTest::mouseClick(t.viewport(), Qt::LeftButton, Qt::NoModifier,
                          t.visualRect(t.model()->index(row, col)).center());
        gui_test::settle();
    }
};

TEST_F(GridKeysTest, AKeyThatMovesTheCurrentCellBringsItIntoViewBesideTheFixedPanes) {
    view_->window()->activateWindow();
    ASSERT_TRUE(gui_test::wait_until([&] { return view_->window()->isActiveWindow(); }));
    click_cell(1, 1);
    ASSERT_TRUE(table().hasFocus());
    struct Move {
        const char* what;
        Qt::Key key;
        int times;
        Qt::KeyboardModifiers modifiers;
    };
    const Move moves[] = {
        {"down_x20", Qt::Key_Down, 20, Qt::NoModifier},
        {"page_down", Qt::Key_PageDown, 1, Qt::NoModifier},
        {"ctrl_end", Qt::Key_End, 1, Qt::ControlModifier},
        {"up_x30", Qt::Key_Up, 30, Qt::NoModifier},  // up past the top shown, under the headings
        {"left_x12", Qt::Key_Left, 12, Qt::NoModifier},
        {"page_up", Qt::Key_PageUp, 1, Qt::NoModifier},
        {"ctrl_home", Qt::Key_Home, 1, Qt::ControlModifier},
        {"right_x9", Qt::Key_Right, 9, Qt::NoModifier},
        {"down_x48", Qt::Key_Down, 48, Qt::NoModifier},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        const QModelIndex before = table().currentIndex();
        for (int i = 0; i < m.times; ++i) press(m.key, m.modifiers);
        EXPECT_NE(table().currentIndex(), before);
        EXPECT_TRUE(current_in_view())
            << "row " << table().currentIndex().row() << " col " << table().currentIndex().column();
        EXPECT_TRUE(gui_test::save_screenshot(*view_->window(),
                                              shots() / (std::string("grid_") + m.what + ".png")));
    }
    // The operator's moves are the view's: the program's current cell is its own.
    EXPECT_EQ(form_.Grid1.Row(), 1);
}

// A typed character is no search: the current cell stays, whether a heading, a cell of the same
// column or none begins with it.
TEST_F(GridKeysTest, ATypedCharacterLeavesTheCurrentCellWhereItIs) {
    view_->window()->activateWindow();
    ASSERT_TRUE(gui_test::wait_until([&] { return view_->window()->isActiveWindow(); }));
    click_cell(3, 3);
    ASSERT_TRUE(table().hasFocus());
    const QModelIndex before = table().currentIndex();
    ASSERT_EQ(before.row(), 3);
    // "0/3" is the column's heading, "4/3" the cell below, nothing begins with "x".
    for (Qt::Key key : {Qt::Key_0, Qt::Key_4, Qt::Key_X}) {
        press(key);
        EXPECT_EQ(table().currentIndex(), before) << "key " << static_cast<int>(key);
    }
    EXPECT_EQ(form_.Grid1.Row(), 3);
    EXPECT_EQ(form_.Grid1.Col(), 3);
}

TEST_F(GridKeysTest, AGridClearedToBeFilledAnewOpensAtItsTop) {
    QTableWidget& t = table();
    forms::Grid& g = form_.Grid1;
    struct Fill {
        const char* what;
        bool empty_first;  // the grid was already empty when the program cleared it
    };
    for (const Fill& fill : {Fill{"a full grid", false}, Fill{"an empty grid", true}}) {
        SCOPED_TRACE(fill.what);
        t.verticalScrollBar()->setValue(20);
        t.horizontalScrollBar()->setValue(4);
        gui_test::settle();
        if (fill.empty_first) {
            g.Clear();
            t.verticalScrollBar()->setValue(20);  // the operator scrolls the empty grid
            gui_test::settle();
        }
        g.Clear();
        for (int r = 1; r < 9; ++r) g.set_TextMatrix(r, 1, std::to_string(r * 1.5));
        gui_test::settle();
        EXPECT_EQ(t.verticalScrollBar()->value(), 0);
        EXPECT_EQ(t.horizontalScrollBar()->value(), 0);
        EXPECT_EQ(t.rowAt(fixed_height() + 2), 1);
    }
    // A grid the program writes into without clearing stays where the operator left it.
    t.verticalScrollBar()->setValue(20);
    g.set_TextMatrix(3, 1, "x");
    gui_test::settle();
    EXPECT_EQ(t.verticalScrollBar()->value(), 20);
}

TEST_F(GridKeysTest, TheFixedPanesScrollInTheTablesScrollModeWhenItChanges) {
    QTableWidget& t = table();
    QTableView* column_pane = nullptr;
    for (QTableView* pane : panes()) {
        if (pane->isVisible() && pane->width() == fixed_width() && pane->height() > fixed_height())
            column_pane = pane;
    }
    ASSERT_NE(column_pane, nullptr);
    // The row the table and the column of headings show at a height below the heading row.
    const auto rows_shown = [&](int y) { return std::pair(t.rowAt(y), column_pane->rowAt(y)); };
    for (auto mode : {QAbstractItemView::ScrollPerPixel, QAbstractItemView::ScrollPerItem,
                      QAbstractItemView::ScrollPerPixel}) {
        SCOPED_TRACE(mode == QAbstractItemView::ScrollPerPixel ? "per pixel" : "per item");
        t.setVerticalScrollMode(mode);
        t.setHorizontalScrollMode(mode);
        for (int value : {0, 7, 30, 200}) {
            t.verticalScrollBar()->setValue(value);
            gui_test::settle();
            for (int y : {fixed_height() + 3, t.viewport()->height() / 2}) {
                const auto [table_row, pane_row] = rows_shown(y);
                EXPECT_EQ(pane_row, table_row) << "scrolled to " << value << ", y " << y;
            }
        }
    }
}

TEST_F(GridKeysTest, AClickOnAFixedCellFocusesTheGridBeforeItsClick) {
    view_->window()->activateWindow();
    ASSERT_TRUE(gui_test::wait_until([&] { return view_->window()->isActiveWindow(); }));
    // The operator works in the grid, then clicks into the box.
    click_cell(3, 3);
    QWidget* box = view_->widget(form_.Text1);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box->height() / 2));
    ASSERT_TRUE(box->hasFocus());
    ASSERT_EQ(form_.ActiveControl(), &form_.Text1);
    QTableWidget& t = table();
    QTableView* heading_row = nullptr;
    for (QTableView* pane : panes()) {
        if (pane->isVisible() && pane->height() == fixed_height() && pane->width() > fixed_width())
            heading_row = pane;
    }
    ASSERT_NE(heading_row, nullptr);
    form_.log.clear();
    const QRect heading = heading_row->visualRect(heading_row->model()->index(0, 2));
    QTest::mousePress(heading_row->viewport(), Qt::LeftButton, Qt::NoModifier, heading.center());
    // At the press, as on any other cell: the box has lost the focus to the grid.
    EXPECT_TRUE(t.hasFocus());
    EXPECT_EQ(form_.ActiveControl(), &form_.Grid1);
    EXPECT_EQ(form_.log, (std::vector<std::string>{"Text1_LostFocus", "Grid1_GotFocus"}));
    QTest::mouseRelease(heading_row->viewport(), Qt::LeftButton, Qt::NoModifier, heading.center());
    gui_test::settle();
    EXPECT_EQ(form_.log,
              (std::vector<std::string>{"Text1_LostFocus", "Grid1_GotFocus", "Grid1_Click"}));
    EXPECT_EQ(form_.Grid1.Row(), 0);
    EXPECT_EQ(form_.Grid1.Col(), 2);
    EXPECT_TRUE(t.hasFocus());
}

}  // namespace
