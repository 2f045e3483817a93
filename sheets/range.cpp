/*
 * Carries out the builders' operations on the sheet a range points to. A Range holds just that
 * pointer and an address, so the sheet must outlive it; contents live in the sheet's cells and
 * formats in the workbook. Writes of values, formulas and formats visit the cells through
 * for_each_cell, which limits their number, while reads look at the top-left cell alone.
 */
#include "sheets/range.h"

#include "sheets/cell_format.h"
#include "sheets/error.h"
#include "sheets/formula.h"
#include "sheets/palette.h"
#include "sheets/workbook.h"

namespace sheets {
namespace {

// Writing cell by cell is refused beyond this: a whole-row or whole-column range written as
// one would otherwise fill millions of cells.
constexpr long long kMaxCellsWritten = 1 << 20;

// The product is taken in long long because rows times columns can exceed int. The size is checked
// before the first call of write, so a refused range has none of its cells visited.
template <typename Write>
void for_each_cell(const RangeAddress& r, Write write) {
    long long count = static_cast<long long>(r.row_count()) * r.column_count();
    if (count > kMaxCellsWritten)
        fail("the range " + to_a1(r) + " is too large to write cell by cell");
    for (int row = r.first_row; row <= r.last_row; ++row) {
        for (int col = r.first_col; col <= r.last_col; ++col) write(CellAddress{row, col});
    }
}

}  // namespace

Range::Range(Worksheet& sheet, const RangeAddress& address) : sheet_(&sheet), address_(address) {
    if (address.first_row < 1 || address.first_col < 1 || address.last_row > kMaxRows ||
        address.last_col > kMaxColumns || address.first_row > address.last_row ||
        address.first_col > address.last_col) {
        fail("not a range of the sheet");
    }
}

void Range::set_value(std::string_view text) {
    set_value(value_from_text(text));
}

// Builds the text value directly, bypassing value_from_text, which would turn 0042 into a number.
void Range::set_text(std::string_view text) {
    if (text.empty()) {
        set_value(CellValue{});
    } else {
        set_value(CellValue(std::string(text)));
    }
}

void Range::set_value(double number) {
    set_value(CellValue(number));
}

void Range::set_value(const CellValue& value) {
    for_each_cell(address_, [&](CellAddress at) {
        Cell& cell = sheet_->at(at);
        cell.value = value;
        cell.formula.clear();
        // An emptied cell that is blank altogether is removed from the sheet; cell must not be
        // used after this.
        if (cell.blank()) sheet_->erase(at);
    });
}

CellValue Range::value() const {
    const Cell* cell = sheet_->find(address_.top_left());
    if (!cell) return {};
    if (!cell->formula.empty()) {
        // A formula that evaluate_simple cannot work out falls back to the stored value, which is
        // empty after set_formula.
        if (auto shown = evaluate_simple(sheet_->workbook(), *sheet_, cell->formula)) return *shown;
    }
    return cell->value;
}

std::string Range::text() const {
    return value_text(value());
}

// A text without a leading = is written as a value, so 12 is stored as a number. A formula goes
// into each cell unchanged; its references are not moved from cell to cell.
void Range::set_formula(std::string_view formula) {
    if (formula.empty() || formula.front() != '=') {
        set_value(formula);
        return;
    }
    for_each_cell(address_, [&](CellAddress at) {
        Cell& cell = sheet_->at(at);
        cell.formula = std::string(formula);
        // Dropping the old value keeps value() from falling back to what the cell held before the
        // formula.
        cell.value = {};
    });
}

std::string Range::formula() const {
    const Cell* cell = sheet_->find(address_.top_left());
    if (!cell) return {};
    return cell->formula.empty() ? value_text(cell->value) : cell->formula;
}

// Just the destination's top-left cell counts; its size is ignored.
void Range::copy_to(const Range& destination) const {
    destination.sheet_->paste(*sheet_, address_, destination.address_.top_left());
}

void Range::merge() {
    sheet_->merge(address_);
    // The merged area shows its top-left cell; the others lose their values.
    for_each_cell(address_, [&](CellAddress at) {
        if (at == address_.top_left()) return;
        // Looking with find first avoids asking at for a cell that has nothing to clear.
        if (const Cell* cell = sheet_->find(at);
            cell && (!is_empty(cell->value) || !cell->formula.empty())) {
            Cell& c = sheet_->at(at);
            c.value = {};
            c.formula.clear();
            if (c.blank()) sheet_->erase(at);
        }
    });
}

// Changes a copy of each cell's own format and stores what intern returns for it, so other cells
// that use the old format keep it.
void Range::update_format(const std::function<void(CellFormat&)>& change) {
    Workbook& book = sheet_->workbook();
    for_each_cell(address_, [&](CellAddress at) {
        Cell& cell = sheet_->at(at);
        CellFormat format = book.format(cell.format);
        change(format);
        cell.format = book.intern(format);
        if (cell.blank()) sheet_->erase(at);
    });
}

void Range::set_interior_color_index(int color_index) {
    // Looked up before the cells are visited, so an unknown index fails without changing the
    // range.
    Rgb color = color_index_rgb(color_index);
    update_format([&](CellFormat& f) { f.fill = color; });
}

void Range::set_number_format(std::string format) {
    update_format([&](CellFormat& f) { f.number_format = format; });
}

void Range::set_column_width(double width) {
    // A range across all columns sets one width for the whole sheet instead of a width for its
    // span of columns.
    if (address_.first_col == 1 && address_.last_col == kMaxColumns) {
        sheet_->set_all_column_widths(width);
    } else {
        sheet_->set_column_width(address_.first_col, address_.last_col, width);
    }
}

void Range::set_row_height(double height) {
    // Rows are sized one at a time, so the number is limited; 65536 rows still pass.
    if (address_.row_count() > 65536) fail("too many rows to size one by one");
    for (int row = address_.first_row; row <= address_.last_row; ++row)
        sheet_->set_row_height(row, height);
}

double Range::left() const {
    return sheet_->column_left(address_.first_col);
}

double Range::top() const {
    return sheet_->row_top(address_.first_row);
}

// Measured to the left edge of the column after the last: for B:D, the left of E minus the left of
// B.
double Range::width() const {
    return sheet_->column_left(address_.last_col + 1) - left();
}

double Range::height() const {
    return sheet_->row_top(address_.last_row + 1) - top();
}

void Range::select() {
    sheet_->activate();
    sheet_->set_selection(address_);
}

// Removes the rows across the whole sheet, whatever columns the range covers.
void Range::delete_rows() {
    sheet_->delete_rows(address_.first_row, address_.last_row);
}

}  // namespace sheets
