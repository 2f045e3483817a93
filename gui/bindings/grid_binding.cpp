#include "gui/bindings/grid_binding.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <functional>

#include "gui/bindings/grid_cell_painter.h"
#include "gui/qt_style.h"
#include "gui/qt_text.h"

namespace gui {

namespace {

Qt::Alignment cell_alignment(int alignment, const QString& text) {
    switch (alignment) {
        case 1:
            return Qt::AlignRight | Qt::AlignVCenter;
        case 2:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case 9: {
            bool number = false;
            text.trimmed().toDouble(&number);
            return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        }
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// A table that tells when the operator's key moved its current cell. The keys move it over the
// cells below and right of the fixed rows and columns only, as the original's grids do; a typed
// letter moves nothing (no search by the cells' first letters, which would land on a heading).
class KeyFollowingTable : public QTableWidget {
  public:
    using QTableWidget::QTableWidget;
    std::function<void(const QModelIndex&)> moved_by_key;
    int fixed_rows = 0;
    int fixed_cols = 0;

    void keyboardSearch(const QString&) override {}

  protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        const QModelIndex to = QTableWidget::moveCursor(action, modifiers);
        if (!to.isValid() || rowCount() <= fixed_rows || columnCount() <= fixed_cols) return to;
        return model()->index(std::max(to.row(), fixed_rows), std::max(to.column(), fixed_cols));
    }
    void keyPressEvent(QKeyEvent* event) override {
        const QPersistentModelIndex before = currentIndex();
        QTableWidget::keyPressEvent(event);
        const QModelIndex now = currentIndex();
        if (now.isValid() && now != before && moved_by_key) moved_by_key(now);
    }
};

}  // namespace

GridBinding::GridBinding(FormView& view, forms::Grid& grid, QWidget* parent)
    : ControlBinding(view, grid, new KeyFollowingTable(parent)), grid_(grid) {
    auto* table = static_cast<KeyFollowingTable*>(widget());
    table_ = table;
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The current cell is marked only by the focus frame while the grid has the focus, as in
    // the original's grids: a cell that the program wrote last is not left highlighted.
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setFocusPolicy(Qt::StrongFocus);
    table_->setWordWrap(false);
    // The table fills all of its box, so that what lies beneath it (the excitation plot under
    // its data table) is not painted again wherever the table is.
    table_->setAutoFillBackground(true);
    table_->setItemDelegate(new GridCellPainter(table_));
    // Tab goes on to the next control, as it does from any other control.
    table_->setTabKeyNavigation(false);
    // The program's moves of the current cell leave the grid scrolled where it is, and so does
    // showing the grid again; a move the operator makes with a key brings the cell into view
    // (below and beside the fixed rows and columns).
    table_->setAutoScroll(false);
    const auto click = [this](int row, int col) {
        grid_.user_click_cell(row, col);
        resync(forms::Prop::CurrentCell);
    };
    QObject::connect(table_, &QTableWidget::cellClicked, table_, click);
    fixed_panes_ = new GridFixedPanes(*table_, click);
    table->moved_by_key = [this](const QModelIndex& cell) { fixed_panes_->bring_into_view(cell); };
}

void GridBinding::show_shape() {
    if (table_->rowCount() != grid_.Rows()) table_->setRowCount(grid_.Rows());
    if (table_->columnCount() != grid_.Cols()) table_->setColumnCount(grid_.Cols());
    show_sizes();
    show_cells(CellChange::all);
    show_current();
}

void GridBinding::texts_changed() {
    QMetaObject::invokeMethod(
        &texts_due_,
        [this] {
            if (widget() == nullptr) return;
            const QSignalBlocker block(table_);
            show_cells(CellChange::texts);
        },
        Qt::QueuedConnection);
}

// The shading of headings and body, worked out once per pass over the cells.
struct GridBinding::CellLook {
    QBrush fixed_back;
    QBrush back;
};

void GridBinding::show_cells(CellChange change) {
    const int rows = grid_.Rows();
    const int cols = grid_.Cols();
    const bool texts_only = change == CellChange::texts && rows == shown_rows_ &&
                            cols == shown_cols_ &&
                            shown_texts_.size() == static_cast<std::size_t>(rows) * cols;
    const CellLook look{QBrush(to_qcolor(vb::vbButtonFace)), QBrush(to_qcolor(grid_.BackColor()))};
    if (grid_.clears() != shown_clears_) {
        // Cleared to be filled anew (another table in the same grid, or the same after a new
        // run): it opens at its top, wherever the operator had scrolled the last one.
        shown_clears_ = grid_.clears();
        fixed_panes_->scroll_to_top();
    }
    // A showing queued after the texts were read (the program reads them too) finds nothing
    // new once an earlier one has shown them.
    if (texts_only && grid_.text_changes() == shown_changes_) return;
    const long one_cell = grid_.last_changed_cell();
    if (texts_only && grid_.text_changes() == shown_changes_ + 1 && one_cell >= 0 &&
        one_cell < static_cast<long>(rows) * cols) {
        // The view saw every change but this one, which wrote a single cell.
        show_cell(static_cast<int>(one_cell / cols), static_cast<int>(one_cell % cols),
                  CellChange::texts, look);
        shown_changes_ = grid_.text_changes();
        return;
    }
    if (!texts_only) {
        shown_texts_.assign(static_cast<std::size_t>(rows) * cols, std::string());
        shown_rows_ = rows;
        shown_cols_ = cols;
    }
    const CellChange each = texts_only ? CellChange::texts : CellChange::all;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) show_cell(r, c, each, look);
    }
    shown_changes_ = grid_.text_changes();
}

void GridBinding::show_cell(int row, int col, CellChange change, const CellLook& look) {
    std::string& shown = shown_texts_[static_cast<std::size_t>(row) * shown_cols_ + col];
    const std::string& model_text = grid_.cell_text(row, col);
    // Only the cells whose text changed are touched when only texts changed.
    if (change == CellChange::texts && model_text == shown) return;
    shown = model_text;
    const QString text = from_utf8(shown);
    QTableWidgetItem* item = table_->item(row, col);
    if (item == nullptr) {
        item = new QTableWidgetItem();
        table_->setItem(row, col, item);
    }
    if (item->text() != text) item->setText(text);
    const Qt::Alignment alignment = cell_alignment(grid_.ColAlignment(col), text);
    if (item->textAlignment() != static_cast<int>(alignment)) item->setTextAlignment(alignment);
    if (change == CellChange::texts) return;
    const bool fixed = row < grid_.FixedRows() || col < grid_.FixedCols();
    const QBrush& back = fixed ? look.fixed_back : look.back;
    if (item->background() != back) item->setBackground(back);
    const Qt::ItemFlags flags =
        fixed ? Qt::ItemFlags(Qt::ItemIsEnabled) : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (item->flags() != flags) item->setFlags(flags);
}

void GridBinding::show_sizes() {
    for (int c = 0; c < grid_.Cols(); ++c) {
        const int px = twips_to_px(grid_.ColWidth(c));
        if (table_->columnWidth(c) != px) table_->setColumnWidth(c, std::max(0, px));
    }
    for (int r = 0; r < grid_.Rows(); ++r) {
        const int px = twips_to_px(grid_.RowHeight(r));
        if (table_->rowHeight(r) != px) table_->setRowHeight(r, std::max(0, px));
    }
    fixed_panes_->show(grid_.FixedRows(), grid_.FixedCols());
    auto* table = static_cast<KeyFollowingTable*>(table_);
    table->fixed_rows = grid_.FixedRows();
    table->fixed_cols = grid_.FixedCols();
}

void GridBinding::show_current() {
    const int r = grid_.Row();
    const int c = grid_.Col();
    if (r >= grid_.FixedRows() && c >= grid_.FixedCols() && r < grid_.Rows() && c < grid_.Cols()) {
        table_->setCurrentCell(r, c, QItemSelectionModel::NoUpdate);
    } else {
        table_->clearSelection();
    }
}

void GridBinding::show_specific(forms::Prop p) {
    switch (p) {
        case forms::Prop::GridShape:
            show_shape();
            break;
        case forms::Prop::Cells:
            texts_changed();
            break;
        case forms::Prop::CellAlignment:
        case forms::Prop::BackColor:
            show_cells(CellChange::all);
            break;
        case forms::Prop::ColWidth:
        case forms::Prop::RowHeight:
            show_sizes();
            break;
        case forms::Prop::CurrentCell:
            show_current();
            break;
        default:
            break;
    }
}

}  // namespace gui
