#include "forms/grid.h"

#include <algorithm>

#include "forms/errors.h"

namespace forms {

namespace {
// A bound on the number of cells so that a damaged size cannot exhaust memory.
constexpr long kMaxCells = 2'000'000;
bool too_many(int rows, int cols) {
    return static_cast<long>(rows) * cols > kMaxCells;
}
}  // namespace

Grid::Grid(Form& form, std::string name, int index) : Control(form, std::move(name), index) {
    set_BackColor(kWindowBack);
    reshape(2, 2);
}

void Grid::reshape(int rows, int cols) {
    std::vector<std::string> cells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    const int keep_rows = std::min(rows, rows_);
    const int keep_cols = std::min(cols, cols_);
    if (!cells_.empty()) {
        for (int r = 0; r < keep_rows; ++r) {
            for (int c = 0; c < keep_cols; ++c) {
                cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) +
                      static_cast<std::size_t>(c)] =
                    std::move(cells_[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) +
                                     static_cast<std::size_t>(c)]);
            }
        }
    }
    cells_ = std::move(cells);
    count_change_of_many();
    rows_ = rows;
    cols_ = cols;
    col_width_.resize(static_cast<std::size_t>(cols), kDefaultColWidth);
    col_alignment_.resize(static_cast<std::size_t>(cols), 9);
    row_height_.resize(static_cast<std::size_t>(rows), kDefaultRowHeight);
    row_ = std::min(row_, std::max(rows - 1, 0));
    col_ = std::min(col_, std::max(cols - 1, 0));
}

void Grid::set_Rows(int n) {
    if (n < fixed_rows_ || n > 100000 || too_many(n, cols_)) vb::raise(err::kInvalidPropertyValue);
    if (n == rows_) return;
    reshape(n, cols_);
    notify(Prop::GridShape);
}

void Grid::set_Cols(int n) {
    if (n < fixed_cols_ || n > 10000 || too_many(rows_, n)) vb::raise(err::kInvalidPropertyValue);
    if (n == cols_) return;
    reshape(rows_, n);
    notify(Prop::GridShape);
}

void Grid::set_FixedRows(int n) {
    if (n < 0 || n > rows_) vb::raise(err::kInvalidPropertyValue);
    assign(fixed_rows_, n, Prop::GridShape);
}

void Grid::set_FixedCols(int n) {
    if (n < 0 || n > cols_) vb::raise(err::kInvalidPropertyValue);
    assign(fixed_cols_, n, Prop::GridShape);
}

std::size_t Grid::row_slot(int row) const {
    if (row < 0 || row >= rows_) vb::raise(err::kSubscriptOutOfRange);
    return static_cast<std::size_t>(row);
}

std::size_t Grid::col_slot(int col) const {
    if (col < 0 || col >= cols_) vb::raise(err::kSubscriptOutOfRange);
    return static_cast<std::size_t>(col);
}

std::size_t Grid::cell_slot(int row, int col) const {
    return row_slot(row) * static_cast<std::size_t>(cols_) + col_slot(col);
}

const std::string& Grid::cell_text(int row, int col) const {
    const std::string& text = cells_[cell_slot(row, col)];
    texts_told_ = false;
    return text;
}

void Grid::write_cell(std::size_t slot, const std::string& text) {
    std::string& cell = cells_[slot];
    if (cell == text) return;
    cell = text;
    ++text_changes_;
    last_changed_cell_ = static_cast<long>(slot);
    texts_changed();
}

void Grid::texts_changed() {
    if (texts_told_) return;
    texts_told_ = true;
    notify(Prop::Cells);
}

void Grid::count_change_of_many() {
    ++text_changes_;
    last_changed_cell_ = -1;
}

void Grid::set_TextMatrix(int row, int col, const std::string& text) {
    write_cell(cell_slot(row, col), text);
}

std::string Grid::TextArray(int cell) const {
    if (cols_ == 0 || cell < 0) vb::raise(err::kSubscriptOutOfRange);
    return TextMatrix(cell / cols_, cell % cols_);
}

void Grid::set_TextArray(int cell, const std::string& text) {
    if (cols_ == 0 || cell < 0) vb::raise(err::kSubscriptOutOfRange);
    set_TextMatrix(cell / cols_, cell % cols_, text);
}

void Grid::set_Row(int r) {
    row_slot(r);
    assign(row_, r, Prop::CurrentCell);
}

void Grid::set_Col(int c) {
    col_slot(c);
    assign(col_, c, Prop::CurrentCell);
}

double Grid::ColWidth(int col) const {
    return col_width_[col_slot(col)];
}

void Grid::set_ColWidth(int col, double twips) {
    const std::size_t slot = col_slot(col);
    if (twips == -1) twips = kDefaultColWidth;
    if (twips < 0) vb::raise(err::kInvalidPropertyValue);
    assign(col_width_[slot], twips, Prop::ColWidth);
}

double Grid::RowHeight(int row) const {
    return row_height_[row_slot(row)];
}

void Grid::set_RowHeight(int row, double twips) {
    const std::size_t slot = row_slot(row);
    if (twips == -1) twips = kDefaultRowHeight;
    if (twips < 0) vb::raise(err::kInvalidPropertyValue);
    assign(row_height_[slot], twips, Prop::RowHeight);
}

int Grid::ColAlignment(int col) const {
    return col_alignment_[col_slot(col)];
}

void Grid::set_ColAlignment(int col, int alignment) {
    const std::size_t slot = col_slot(col);
    if (!(alignment == 0 || alignment == 1 || alignment == 2 || alignment == 9))
        vb::raise(err::kInvalidPropertyValue);
    assign(col_alignment_[slot], alignment, Prop::CellAlignment);
}

void Grid::Clear() {
    ++clears_;
    bool any = false;
    for (std::string& cell : cells_) {
        any = any || !cell.empty();
        cell.clear();
    }
    if (!any) return;
    count_change_of_many();
    texts_changed();
}

bool Grid::user_click_cell(int row, int col) {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return false;
    return as_operator([&] {
        set_Row(row);
        set_Col(col);
        Click();
    });
}

LoadResult Grid::load_property(const LayoutProperty& p) {
    int i = 0;
    double d = 0;
    std::string s;
    const std::string& k = p.key;
    if (p.index == -1 && (k == "Rows" || k == "Cols")) {
        const int low = k == "Rows" ? fixed_rows_ : fixed_cols_;
        if (!p.integer(i) || i < low || i > (k == "Rows" ? 100000 : 10000) ||
            (k == "Rows" ? too_many(i, cols_) : too_many(rows_, i)))
            return LoadResult::BadValue;
        k == "Rows" ? reshape(i, cols_) : reshape(rows_, i);
        notify(Prop::GridShape);
        return LoadResult::Applied;
    }
    if (p.index == -1 && (k == "FixedRows" || k == "FixedCols")) {
        if (!p.integer(i) || i < 0 || i > (k == "FixedRows" ? rows_ : cols_))
            return LoadResult::BadValue;
        assign(k == "FixedRows" ? fixed_rows_ : fixed_cols_, i, Prop::GridShape);
        return LoadResult::Applied;
    }
    if (k == "ColWidth" || k == "RowHeight") {
        const int count = k == "ColWidth" ? cols_ : rows_;
        if (p.index < 0 || p.index >= count || !p.number(d) || d < 0) return LoadResult::BadValue;
        auto& sizes = k == "ColWidth" ? col_width_ : row_height_;
        assign(sizes[static_cast<std::size_t>(p.index)], d,
               k == "ColWidth" ? Prop::ColWidth : Prop::RowHeight);
        return LoadResult::Applied;
    }
    if (k == "ColAlignment") {
        if (p.index < 0 || p.index >= cols_ || !p.integer(i) ||
            !(i == 0 || i == 1 || i == 2 || i == 9))
            return LoadResult::BadValue;
        assign(col_alignment_[static_cast<std::size_t>(p.index)], i, Prop::CellAlignment);
        return LoadResult::Applied;
    }
    if (k == "TextArray") {  // TextArray(cell) = "text"
        if (p.index < 0 || cols_ == 0 || p.index >= rows_ * cols_ || !p.text(s))
            return LoadResult::BadValue;
        write_cell(static_cast<std::size_t>(p.index), s);
        return LoadResult::Applied;
    }
    return Control::load_property(p);
}

}  // namespace forms
