#include "gui/bindings/grid_fixed_panes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QModelIndex>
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
    // A change of the table's scroll mode changes the ranges of its scroll bars.
    QObject::connect(table_.horizontalScrollBar(), &QScrollBar::rangeChanged, this,
                     [this] { follow_scroll(); });
    QObject::connect(table_.verticalScrollBar(), &QScrollBar::rangeChanged, this,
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

int GridFixedPanes::fixed_height() const {
    int height = 0;
    for (int r = 0; r < fixed_rows_; ++r) height += table_.rowHeight(r);
    return std::min(height, table_.viewport()->height());
}

int GridFixedPanes::fixed_width() const {
    int width = 0;
    for (int c = 0; c < fixed_cols_; ++c) width += table_.columnWidth(c);
    return std::min(width, table_.viewport()->width());
}

void GridFixedPanes::place() {
    const QRect cells = table_.viewport()->geometry();
    const int height = fixed_height();
    const int width = fixed_width();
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
    if (top_ == nullptr || left_ == nullptr || corner_ == nullptr) return;  // being made
    // A value means a row (column) or a pixel as the scroll mode says: the panes' must be the
    // table's.
    for (QTableView* pane : {top_, left_, corner_}) {
        if (pane->horizontalScrollMode() != table_.horizontalScrollMode()) {
            pane->setHorizontalScrollMode(table_.horizontalScrollMode());
        }
        if (pane->verticalScrollMode() != table_.verticalScrollMode()) {
            pane->setVerticalScrollMode(table_.verticalScrollMode());
        }
    }
    top_->horizontalScrollBar()->setValue(table_.horizontalScrollBar()->value());
    left_->verticalScrollBar()->setValue(table_.verticalScrollBar()->value());
    top_->verticalScrollBar()->setValue(0);
    left_->horizontalScrollBar()->setValue(0);
    corner_->horizontalScrollBar()->setValue(0);
    corner_->verticalScrollBar()->setValue(0);
}

void GridFixedPanes::bring_into_view(const QModelIndex& cell) {
    if (!cell.isValid()) return;
    // Past the far edges as Qt reckons it; then out from under the fixed rows and columns,
    // which lie over the first rows and columns the table shows.
    table_.scrollTo(cell, QAbstractItemView::EnsureVisible);
    const auto uncover = [&](QScrollBar& bar, bool per_pixel, int hidden_by, auto near_edge) {
        for (int step = 0; step < 100000; ++step) {
            const int edge = near_edge(table_.visualRect(cell));
            if (edge >= hidden_by || bar.value() <= bar.minimum()) return;
            bar.setValue(bar.value() - (per_pixel ? hidden_by - edge : 1));
        }
    };
    if (cell.row() >= fixed_rows_) {
        uncover(*table_.verticalScrollBar(),
                table_.verticalScrollMode() == QAbstractItemView::ScrollPerPixel, fixed_height(),
                [](const QRect& r) { return r.top(); });
    }
    if (cell.column() >= fixed_cols_) {
        uncover(*table_.horizontalScrollBar(),
                table_.horizontalScrollMode() == QAbstractItemView::ScrollPerPixel, fixed_width(),
                [](const QRect& r) { return r.left(); });
    }
}

void GridFixedPanes::scroll_to_top() {
    table_.verticalScrollBar()->setValue(table_.verticalScrollBar()->minimum());
    table_.horizontalScrollBar()->setValue(table_.horizontalScrollBar()->minimum());
}

bool GridFixedPanes::eventFilter(QObject* watched, QEvent* event) {
    // Compared with the viewport kept: the table may be on its way out (its children go first).
    if (watched == cells_) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move) place();
        return false;
    }
    // A press on a fixed cell gives the table the focus first, as a press on any other cell
    // does: the control that had it loses it before the cell's click.
    if ((event->type() == QEvent::MouseButtonPress ||
         event->type() == QEvent::MouseButtonDblClick) &&
        (table_.focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus && !table_.hasFocus() &&
        table_.isEnabled()) {
        table_.setFocus(Qt::MouseFocusReason);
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
