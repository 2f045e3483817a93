#include "gui/bindings/grid_fixed_panes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <algorithm>
#include <utility>

namespace gui {

GridFixedPanes::GridFixedPanes(QTableWidget& table, std::function<void(int, int)> clicked)
    : QObject(&table), table_(table), cells_(table.viewport()), clicked_(std::move(clicked)) {
    top_ = make_pane();
    left_ = make_pane();
    corner_ = make_pane();
    cells_->installEventFilter(this);
    QObject::connect(table_.horizontalScrollBar(), &QScrollBar::valueChanged, this,
                     [this] { follow_scroll(); });
    QObject::connect(table_.verticalScrollBar(), &QScrollBar::valueChanged, this,
                     [this] { follow_scroll(); });
}

QTableView* GridFixedPanes::make_pane() {
    auto* pane = new QTableView(&table_);
    pane->setModel(table_.model());
    pane->setItemDelegate(table_.itemDelegate());
    pane->horizontalHeader()->hide();
    pane->verticalHeader()->hide();
    pane->setFrameShape(QFrame::NoFrame);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setHorizontalScrollMode(table_.horizontalScrollMode());
    pane->setVerticalScrollMode(table_.verticalScrollMode());
    pane->setShowGrid(table_.showGrid());
    pane->setGridStyle(table_.gridStyle());
    pane->setWordWrap(table_.wordWrap());
    pane->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pane->setSelectionMode(QAbstractItemView::NoSelection);
    pane->setFocusPolicy(Qt::NoFocus);
    // A pane fills all of its box: the table's cells beneath it are not painted too.
    pane->setAutoFillBackground(true);
    // A pane scrolls only as the table does.
    pane->setAutoScroll(false);
    pane->viewport()->installEventFilter(this);
    pane->hide();
    QObject::connect(pane, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (clicked_) clicked_(index.row(), index.column());
    });
    // A range set up after the table scrolled takes the table's position again.
    QObject::connect(pane->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
                     [this] { follow_scroll(); });
    QObject::connect(pane->verticalScrollBar(), &QScrollBar::rangeChanged, this,
                     [this] { follow_scroll(); });
    return pane;
}

void GridFixedPanes::show(int fixed_rows, int fixed_cols) {
    fixed_rows_ = std::clamp(fixed_rows, 0, table_.rowCount());
    fixed_cols_ = std::clamp(fixed_cols, 0, table_.columnCount());
    for (QTableView* pane : {top_, left_, corner_}) copy_sizes(*pane);
    place();
}

void GridFixedPanes::copy_sizes(QTableView& pane) const {
    for (int c = 0; c < table_.columnCount(); ++c) {
        if (pane.columnWidth(c) != table_.columnWidth(c)) {
            pane.setColumnWidth(c, table_.columnWidth(c));
        }
    }
    for (int r = 0; r < table_.rowCount(); ++r) {
        if (pane.rowHeight(r) != table_.rowHeight(r)) pane.setRowHeight(r, table_.rowHeight(r));
    }
}

void GridFixedPanes::place() {
    const QRect cells = table_.viewport()->geometry();
    int height = 0;
    for (int r = 0; r < fixed_rows_; ++r) height += table_.rowHeight(r);
    int width = 0;
    for (int c = 0; c < fixed_cols_; ++c) width += table_.columnWidth(c);
    height = std::min(height, cells.height());
    width = std::min(width, cells.width());
    top_->setGeometry(cells.x(), cells.y(), cells.width(), height);
    left_->setGeometry(cells.x(), cells.y(), width, cells.height());
    corner_->setGeometry(cells.x(), cells.y(), width, height);
    top_->setVisible(height > 0);
    left_->setVisible(width > 0);
    corner_->setVisible(height > 0 && width > 0);
    corner_->raise();
    follow_scroll();
}

void GridFixedPanes::follow_scroll() {
    top_->horizontalScrollBar()->setValue(table_.horizontalScrollBar()->value());
    left_->verticalScrollBar()->setValue(table_.verticalScrollBar()->value());
    top_->verticalScrollBar()->setValue(0);
    left_->horizontalScrollBar()->setValue(0);
    corner_->horizontalScrollBar()->setValue(0);
    corner_->verticalScrollBar()->setValue(0);
}

bool GridFixedPanes::eventFilter(QObject* watched, QEvent* event) {
    // Compared with the viewport kept: the table may be on its way out (its children go first).
    if (watched == cells_) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move) place();
        return false;
    }
    // The wheel over a fixed cell scrolls the table, as it does over any other cell.
    if (event->type() == QEvent::Wheel) {
        QCoreApplication::sendEvent(table_.viewport(), event);
        return true;
    }
    return false;
}

}  // namespace gui
