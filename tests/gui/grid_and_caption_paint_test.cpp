// What the screen shows of a grid and of a frame's caption after a change is, pixel for pixel,
// what a fresh paint by the style shows: the grid's kept cell pictures never show a cell as it
// looked before, and a new caption repaints all that it changed.

#include <gtest/gtest.h>

#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "form_on_screen.h"
#include "forms/frame.h"
#include "forms/grid.h"
#include "forms/layout_loader.h"
#include "gui/bindings/grid_cell_painter.h"
#include "gui/form_view.h"
#include "gui/qt_runtime.h"
#include "gui_test_support.h"

namespace {

constexpr const char* kLayout = R"layout(form TableForm
Caption = "Table"
Width = 7200
Height = 5400
control Frame Frame1
Caption = "励磁特性曲线(对数坐标)"
Left = 120
Top = 120
Width = 6600
Height = 4500
control Grid Grid1
Container = Frame1
Left = 150
Top = 300
Width = 6000
Height = 3900
Rows = 40
Cols = 4
FixedRows = 1
FixedCols = 1
)layout";

class TableForm : public forms::Form {
  public:
    TableForm() : Form("TableForm") { problems = forms::load_layout(*this, kLayout); }
    forms::Frame Frame1{*this, "Frame1"};
    forms::Grid Grid1{*this, "Grid1"};
    std::vector<forms::LayoutProblem> problems;
};

class ShownPaintTest : public gui_test::FormOnScreen<TableForm> {
  protected:
    static void settle() { gui_test::settle(); }
    static QImage on_screen(QWidget& w) { return gui_test::on_screen(w); }

    // `w` and its children painted anew, as the style paints them.
    static QImage painted_anew(QWidget& w) {
        return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    QTableWidget& table() { return *qobject_cast<QTableWidget*>(view_->widget(form_.Grid1)); }
    // From now on adds to `touched` each cell whose shown text or look changes.
    void count_cells_touched(int& touched) {
        QObject::connect(table().model(), &QAbstractItemModel::dataChanged, &table(),
                         [&touched](const QModelIndex& from, const QModelIndex& to) {
                             touched +=
                                 (to.row() - from.row() + 1) * (to.column() - from.column() + 1);
                         });
    }
    QGroupBox& frame() { return *qobject_cast<QGroupBox*>(view_->widget(form_.Frame1)); }

    // The grid's cells, the fixed ones kept in view over them included, as Qt's own item
    // painting paints them, without any kept picture.
    QImage cells_painted_by_the_style() {
        QList<QAbstractItemView*> views = table().findChildren<QAbstractItemView*>();
        views.push_back(&table());
        std::vector<QAbstractItemDelegate*> kept;
        QStyledItemDelegate plain;
        for (QAbstractItemView* v : views) {
            kept.push_back(v->itemDelegate());
            v->setItemDelegate(&plain);
        }
        QImage image = painted_anew(table()).copy(table().viewport()->geometry());
        for (qsizetype i = 0; i < views.size(); ++i) {
            views[i]->setItemDelegate(kept[static_cast<std::size_t>(i)]);
        }
        return image;
    }

    void fill_grid() {
        forms::Grid& g = form_.Grid1;
        const char* headers[] = {"Urms(V)", "Irms(A)", "ψr(Wb)"};
        for (int c = 1; c <= 3; ++c) g.set_TextMatrix(0, c, headers[c - 1]);
        for (int r = 1; r < g.Rows(); ++r) {
            g.set_TextMatrix(r, 0, std::to_string(r));
            g.set_TextMatrix(r, 1, std::to_string(600.0 / r));
            g.set_TextMatrix(r, 2, r % 7 == 0 ? "" : std::to_string(0.001 * r));
        }
        g.set_TextMatrix(3, 3, "无拐点");
        g.set_TextMatrix(4, 3, "a text far too long for its cell, cut at its end");
    }
};

TEST_F(ShownPaintTest, AGridShowsItsCellsAsTheStylePaintsThemAfterEveryKindOfChange) {
    forms::Grid& g = form_.Grid1;
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"filled", [&] { fill_grid(); }},
        {"painted again unchanged", [&] { table().viewport()->update(); }},
        {"texts rewritten",
         [&] {
             g.set_TextMatrix(1, 1, "1.5");
             g.set_TextMatrix(2, 2, std::to_string(600.0));  // the text another cell had
             g.set_TextMatrix(3, 3, "");
         }},
        {"cleared and filled again",
         [&] {
             g.Clear();
             fill_grid();
         }},
        {"numbers to the left", [&] { g.set_ColAlignment(1, 0); }},
        {"recoloured", [&] { g.set_BackColor(vb::RGB(255, 255, 192)); }},
        {"a heading row more", [&] { g.set_FixedRows(2); }},
        {"a column wider", [&] { g.set_ColWidth(2, 2000); }},
        {"a row higher", [&] { g.set_RowHeight(5, 480); }},
        {"another font",
         [&] {
             forms::Font font = g.Font();
             font.size = 14;
             font.bold = true;
             g.set_Font(font);
         }},
        {"the current cell in the focus",
         [&] {
             g.set_Row(2);
             g.set_Col(1);
             g.SetFocus();
         }},
        {"scrolled", [&] { table().scrollToBottom(); }},
    };
    const auto* painter = dynamic_cast<const gui::GridCellPainter*>(table().itemDelegate());
    ASSERT_NE(painter, nullptr);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        settle();
        ASSERT_GT(painter->kept_count(), 0);  // what is shown comes from kept pictures
        const QImage shown = on_screen(*table().viewport());
        ASSERT_FALSE(shown.isNull());
        EXPECT_TRUE(shown == cells_painted_by_the_style());
    }
}

// A running test's watched pause lets the Qt loop run: the cells a handler wrote before the
// pause show their texts there, before the handler ends. The handler reads its cells between its
// writes (each read lets the grid tell the next change again): the cells are still brought up
// to date in one pass, each written cell touched once.
TEST_F(ShownPaintTest, CellsWrittenBeforeAWatchedPauseShowInThePause) {
    forms::Grid& g = form_.Grid1;
    fill_grid();
    settle();
    int cells_touched = 0;
    count_cells_touched(cells_touched);
    std::vector<QString> shown_in_the_pause;
    {
        const platform::EventGate::Scope handler(runtime_.gate());  // a test's handler runs
        for (int r = 1; r <= 3; ++r) {
            g.set_TextMatrix(r, 1, "0.12" + std::to_string(r));
            EXPECT_EQ(g.TextMatrix(r, 1), "0.12" + std::to_string(r));
        }
        EXPECT_EQ(cells_touched, 0);  // nothing before the pause
        runtime_.sleep_unless(20, [&] {
            shown_in_the_pause.clear();
            for (int r = 1; r <= 3; ++r) shown_in_the_pause.push_back(table().item(r, 1)->text());
            return false;
        });
    }
    EXPECT_EQ(shown_in_the_pause, (std::vector<QString>{"0.121", "0.122", "0.123"}));
    settle();
    EXPECT_EQ(cells_touched, 3);
}

// A table the program clears and fills anew in one event (the excitation page's data table at
// every click) is brought up to date once that event is over: texts that come back the same
// touch no cell and paint nothing, a changed text touches its cell alone, and the cells are
// painted once, as the style paints them.
TEST_F(ShownPaintTest, ATableClearedAndFilledAnewInOneEventIsShownOnce) {
    forms::Grid& g = form_.Grid1;
    fill_grid();
    settle();
    int cells_touched = 0;
    count_cells_touched(cells_touched);
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    table().viewport()->installEventFilter(&counter);
    struct Click {
        const char* what;
        std::function<void()> apply;
        int cells_touched;
        int paints;
    };
    const std::vector<Click> clicks = {
        {"the same table again",
         [&] {
             g.Clear();
             fill_grid();
         },
         0, 0},
        {"one value changed",
         [&] {
             g.Clear();
             fill_grid();
             g.set_TextMatrix(5, 2, "0.125");
         },
         1, 1},
        {"the value back, the same cell written twice",
         [&] {
             g.Clear();
             g.set_TextMatrix(5, 2, "9");
             fill_grid();
         },
         1, 1},
        {"cleared and left empty", [&] { g.Clear(); }, -1, 1},
        {"filled after", [&] { fill_grid(); }, -1, 1},
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.what);
        cells_touched = 0;
        counter.paints = 0;
        click.apply();
        EXPECT_EQ(cells_touched, 0);  // nothing before the event is over
        settle();
        if (click.cells_touched >= 0) {
            EXPECT_EQ(cells_touched, click.cells_touched);
        } else {
            EXPECT_GT(cells_touched, 1);
        }
        EXPECT_EQ(counter.paints, click.paints);
        for (int r = 0; r < g.Rows(); ++r) {
            for (int c = 0; c < g.Cols(); ++c) {
                const QTableWidgetItem* item = table().item(r, c);
                ASSERT_EQ(item != nullptr ? item->text() : QString(),
                          QString::fromStdString(g.TextMatrix(r, c)))
                    << r << ", " << c;
            }
        }
        EXPECT_TRUE(on_screen(*table().viewport()) == cells_painted_by_the_style());
        settle();  // the paint the comparison's own change of cell painters asks for
    }
}

// Where the grid is scrolled to is the operator's: the program's moves of the current cell
// (a clearing walks the cells down to its last row) neither scroll it while it is shown nor
// when it is shown again.
TEST_F(ShownPaintTest, TheTopRowStaysWhereItWasWhenTheProgramMovesTheCurrentCell) {
    forms::Grid& g = form_.Grid1;
    fill_grid();
    settle();
    QScrollBar& rows = *table().verticalScrollBar();
    ASSERT_GT(rows.maximum(), 10);
    const auto top_row = [&] { return table().rowAt(0); };
    ASSERT_EQ(top_row(), 0);
    struct Move {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Move> moves = {
        {"to the last row", [&] { g.set_Row(g.Rows() - 1); }},
        {"cell by cell down the grid",
         [&] {
             for (int r = 1; r < g.Rows(); ++r) {
                 g.set_Row(r);
                 g.set_Col(r % g.Cols());
             }
         }},
        {"while hidden, then shown",
         [&] {
             g.set_Visible(false);
             settle();
             g.set_Row(g.Rows() - 2);
             g.set_Col(2);
             g.set_Visible(true);
         }},
    };
    for (int scrolled_to : {0, 12}) {
        rows.setValue(scrolled_to);
        settle();
        const int top = top_row();
        for (const Move& move : moves) {
            SCOPED_TRACE(std::string(move.what) + " scrolled to " + std::to_string(scrolled_to));
            move.apply();
            settle();
            EXPECT_EQ(rows.value(), scrolled_to);
            EXPECT_EQ(top_row(), top);
        }
    }
}

// The heading row and column stay in view: scrolled down, the top of the grid shows the row
// of headings it showed before; scrolled to the right, its left edge the column of headings.
TEST_F(ShownPaintTest, TheFixedRowsAndColumnsStayInViewWhenTheCellsScroll) {
    forms::Grid& g = form_.Grid1;
    for (int c = 0; c < g.Cols(); ++c) g.set_ColWidth(c, 2400);  // wider than the grid
    fill_grid();
    settle();
    QTableWidget& t = table();
    const QRect cells = t.viewport()->geometry();
    const QRect heading_row(cells.topLeft(), QSize(cells.width(), t.rowHeight(0)));
    const QRect heading_column(cells.topLeft(), QSize(t.columnWidth(0), cells.height()));
    const QImage before = on_screen(t);
    ASSERT_GT(t.verticalScrollBar()->maximum(), 0);
    ASSERT_GT(t.horizontalScrollBar()->maximum(), 0);

    t.verticalScrollBar()->setValue(t.verticalScrollBar()->maximum());
    settle();
    const QImage down = on_screen(t);
    EXPECT_TRUE(down.copy(heading_row) == before.copy(heading_row));
    EXPECT_FALSE(down.copy(heading_column) == before.copy(heading_column));  // it scrolled
    // Below the headings the rows go on from the scrolled position.
    EXPECT_GT(t.rowAt(t.rowHeight(0) + 2), 1);

    t.verticalScrollBar()->setValue(0);
    t.horizontalScrollBar()->setValue(t.horizontalScrollBar()->maximum());
    settle();
    const QImage right = on_screen(t);
    EXPECT_TRUE(right.copy(heading_column) == before.copy(heading_column));
    EXPECT_FALSE(right.copy(heading_row) == before.copy(heading_row));

    // Scrolled both ways, the corner where the headings meet stays as it was too.
    t.verticalScrollBar()->setValue(t.verticalScrollBar()->maximum());
    settle();
    const QRect corner(cells.topLeft(), QSize(t.columnWidth(0), t.rowHeight(0)));
    EXPECT_TRUE(on_screen(t).copy(corner) == before.copy(corner));
}

// A frame's new caption repaints the strip it lies in only: a longer caption, a shorter one, a
// caption in a larger font than the window's (which grows down over the border) all show as a
// fresh paint of the frame would, and so does the grid inside it.
TEST_F(ShownPaintTest, AFrameShowsEveryNewCaptionAsAFreshPaint) {
    fill_grid();
    forms::Frame& f = form_.Frame1;
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"a shorter caption", [&] { f.set_Caption("励磁数据"); }},
        {"a longer caption", [&] { f.set_Caption("励磁特性曲线(对数坐标) —— 第二次试验"); }},
        {"a larger font",
         [&] {
             forms::Font font = f.Font();
             font.size = 16;
             f.set_Font(font);
         }},
        {"a shorter caption in the larger font", [&] { f.set_Caption("数据"); }},
        {"a longer caption in the larger font", [&] { f.set_Caption("励磁特性曲线(对数坐标)"); }},
        {"no caption", [&] { f.set_Caption(""); }},
        {"a caption again", [&] { f.set_Caption("励磁数据"); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        settle();
        EXPECT_TRUE(on_screen(frame()) == painted_anew(frame()));
    }
}

}  // namespace
