/*
 * Holds one sheet's contents sparsely: cells, widths and heights are stored in ordered maps, and
 * whatever is absent counts as blank or default. Objects are tied to cells plus an offset in
 * points, so their position follows from the current widths and heights. Deleting rows renumbers
 * each of these stores in turn, while pasting gathers everything from the source before it touches
 * the destination. Names, visibility and format indices depend on the owning workbook, which is
 * asked whenever one of them changes.
 */
#include "sheets/worksheet.h"

#include <algorithm>
#include <utility>

#include "sheets/error.h"
#include "sheets/formula.h"
#include "sheets/range.h"
#include "sheets/workbook.h"

namespace sheets {
namespace {

bool valid_sheet_name(std::string_view name) {
    if (name.empty()) return false;
    size_t characters = 0;
    for (unsigned char c : name) {
        // Counts the bytes that are not UTF-8 continuation bytes, so 31 two-byte letters pass
        // although they take 62 bytes.
        if ((c & 0xC0) != 0x80) ++characters;
        if (std::string_view("[]:*?/\\").find(static_cast<char>(c)) != std::string_view::npos) {
            return false;
        }
    }
    return characters <= 31;
}

// The row an object reaches into: its end row, or the row before when it ends at a border.
int last_row_touched(const Anchor& a) {
    // An object from row 3 to the very top of row 5 touches rows 3 and 4, so the result is 4. The
    // equality test keeps an object of no height in its own row instead of the one above.
    return a.to.dy > 0 || a.to.row == a.from.row ? a.to.row : a.to.row - 1;
}

// Moves anchors for deleted rows; false when the object lies wholly in them.
bool shift_anchor(Anchor& a, int first, int last) {
    int count = last - first + 1;
    // With rows 3 to 5 deleted, an object from row 3 to the top of row 6 goes, while one that
    // reaches any distance into row 6 stays.
    if (a.from.row >= first && last_row_touched(a) <= last) return false;
    auto shift = [&](AnchorPoint& p) {
        if (p.row > last) {
            p.row -= count;
        } else if (p.row >= first) {
            // The point's row is gone, so it lands on the top edge of the row that takes its
            // place. With rows 3 to 5 deleted, an object from row 4 to row 7 then runs from the
            // top of row 3 to row 4.
            p.row = first;
            p.dy = 0;
        }
    };
    shift(a.from);
    shift(a.to);
    return true;
}

}  // namespace

Worksheet::Worksheet(Workbook& book, int id, std::string name)
    : book_(&book), id_(id), name_(std::move(name)) {}

void Worksheet::set_name(std::string name) {
    if (!valid_sheet_name(name)) fail("not a sheet name: \"" + name + "\"");
    // Passing this sheet as the exception lets it keep its name or change just the letter case.
    if (book_->name_taken(name, this)) fail("a sheet named \"" + name + "\" exists already");
    name_ = std::move(name);
}

void Worksheet::set_visible(bool visible) {
    if (visible == visible_) return;
    if (!visible) {
        size_t shown = 0;
        for (size_t i = 0; i < book_->sheet_count(); ++i) shown += book_->sheet_at(i).visible();
        // This sheet is still counted as visible here, so a count of 1 means that it is the one
        // left.
        if (shown <= 1) fail("the last visible sheet cannot be hidden: \"" + name_ + "\"");
    }
    visible_ = visible;
    if (!visible) book_->sheet_hidden(*this);
}

void Worksheet::activate() {
    book_->set_active(*this);
}

Range Worksheet::range(std::string_view address) {
    return Range(*this, range_or_fail(address));
}

Range Worksheet::range(const RangeAddress& address) {
    return Range(*this, address);
}

Range Worksheet::cells(int row, int col) {
    if (row < 1 || row > kMaxRows || col < 1 || col > kMaxColumns) {
        fail("no cell at row " + std::to_string(row) + ", column " + std::to_string(col));
    }
    return Range(*this, RangeAddress::cell({row, col}));
}

const Cell* Worksheet::find(CellAddress at) const {
    auto row = rows_.find(at.row);
    if (row == rows_.end()) return nullptr;
    auto cell = row->second.find(at.col);
    return cell == row->second.end() ? nullptr : &cell->second;
}

Cell& Worksheet::at(CellAddress at) {
    // Creates the row and a blank cell when they are missing; use find to look without storing
    // anything.
    return rows_[at.row][at.col];
}

void Worksheet::erase(CellAddress at) {
    auto row = rows_.find(at.row);
    if (row == rows_.end()) return;
    row->second.erase(at.col);
    // A row with no cells left is dropped, so that walking the rows does not meet empty ones after
    // an erase.
    if (row->second.empty()) rows_.erase(row);
}

void Worksheet::clear(const RangeAddress& area) {
    for (auto row = rows_.lower_bound(area.first_row);
         row != rows_.end() && row->first <= area.last_row;) {
        auto& cells = row->second;
        // Both ends are included: upper_bound gives the first cell past the last column. Only
        // stored cells are visited, so clearing a huge area of a sparse sheet stays cheap.
        cells.erase(cells.lower_bound(area.first_col), cells.upper_bound(area.last_col));
        row = cells.empty() ? rows_.erase(row) : std::next(row);
    }
}

void Worksheet::set_all_column_widths(double width) {
    if (width < 0 || width > 255) fail("column width out of range");
    default_column_width_ = width;
    // Widths set for single columns would otherwise still override the new default.
    column_widths_.clear();
}

double Worksheet::column_width(int col) const {
    auto it = column_widths_.find(col);
    return it == column_widths_.end() ? default_column_width_ : it->second;
}

void Worksheet::set_column_width(int first_col, int last_col, double width) {
    if (width < 0 || width > 255) fail("column width out of range");
    for (int c = first_col; c <= last_col; ++c) column_widths_[c] = width;
}

double Worksheet::row_height(int row) const {
    auto it = row_heights_.find(row);
    return it == row_heights_.end() ? default_row_height_ : it->second;
}

void Worksheet::set_row_height(int row, double height) {
    if (height < 0 || height > 409) fail("row height out of range");
    row_heights_[row] = height;
}

double Worksheet::column_left(int col) const {
    // Starts as if every column had the default width, then corrects for the columns to the left
    // that have their own. With a default of 10 points and column 2 at 30, column 4 starts at 30 +
    // 20 = 50.
    double left = (col - 1) * column_points(default_column_width_);
    for (auto it = column_widths_.begin(); it != column_widths_.end() && it->first < col; ++it) {
        left += column_points(it->second) - column_points(default_column_width_);
    }
    return left;
}

double Worksheet::row_top(int row) const {
    double top = (row - 1) * row_points(default_row_height_);
    for (auto it = row_heights_.begin(); it != row_heights_.end() && it->first < row; ++it) {
        top += row_points(it->second) - row_points(default_row_height_);
    }
    return top;
}

AnchorPoint Worksheet::point_at(double left, double top) const {
    AnchorPoint p;
    double x = 0;
    while (p.col < kMaxColumns) {
        double w = column_points(column_width(p.col));
        // A position exactly on a border belongs to the next column. With columns of 50 points,
        // 120 falls 20 points into the third column, and 100 falls at its left edge.
        if (x + w > left) break;
        x += w;
        ++p.col;
    }
    double y = 0;
    while (p.row < kMaxRows) {
        double h = row_points(row_height(p.row));
        if (y + h > top) break;
        y += h;
        ++p.row;
    }
    // A negative position stops the walk at once and is pulled to the edge here. Past the last
    // column or row, the offset may exceed that cell's size.
    p.dx = std::max(0.0, left - x);
    p.dy = std::max(0.0, top - y);
    return p;
}

void Worksheet::merge(const RangeAddress& area) {
    // Keeps the merged areas free of overlaps, which lets merge_area return its first hit. Merging
    // a single cell therefore just removes the merges that cover it.
    unmerge_overlapping(area);
    if (area.row_count() > 1 || area.column_count() > 1) merges_.push_back(area);
}

void Worksheet::unmerge_overlapping(const RangeAddress& area) {
    std::erase_if(merges_, [&](const RangeAddress& m) { return m.intersects(area); });
}

const RangeAddress* Worksheet::merge_area(CellAddress at) const {
    for (const auto& m : merges_) {
        if (m.contains(at)) return &m;
    }
    return nullptr;
}

Chart& Worksheet::add_chart(double left, double top, double width, double height) {
    if (left < 0 || top < 0 || width < 0 || height < 0) fail("a chart needs a place on the sheet");
    Chart& chart = charts_.emplace_back();
    // The corners are fixed to cells using the widths and heights of this moment, so a later
    // change to those moves or stretches the chart. The returned reference lasts until the list of
    // charts changes.
    chart.anchor = {point_at(left, top), point_at(left + width, top + height)};
    return chart;
}

Picture& Worksheet::add_picture(Picture picture) {
    return pictures_.emplace_back(std::move(picture));
}

const Picture* Worksheet::find_picture(std::string_view name) const {
    for (const auto& p : pictures_) {
        if (same_sheet_name(p.name, name)) return &p;
    }
    return nullptr;
}

void Worksheet::delete_shape(std::string_view name) {
    for (auto it = pictures_.begin(); it != pictures_.end(); ++it) {
        if (same_sheet_name(it->name, name)) {
            pictures_.erase(it);
            return;
        }
    }
    for (size_t i = 0; i < charts_.size(); ++i) {
        // A chart's name is its current position, so deleting "Chart 1" turns "Chart 2" into
        // "Chart 1". Delete several from the highest number down.
        if (same_sheet_name("Chart " + std::to_string(i + 1), name)) {
            charts_.erase(charts_.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
    fail("no shape \"" + std::string(name) + "\" on sheet \"" + name_ + "\"");
}

void Worksheet::add_page_break_after(int row) {
    if (row < 1 || row >= kMaxRows) fail("no page break can follow row " + std::to_string(row));
    page_setup_.breaks_after.insert(row);
}

void Worksheet::delete_rows(int first, int last) {
    if (first < 1 || last < first || last > kMaxRows) fail("no such rows to delete");
    const int count = last - first + 1;

    // Map keys cannot be changed in place, so the rows that remain are moved into a new map under
    // their new numbers.
    std::map<int, Row> moved;
    for (auto& [row, cells] : rows_) {
        if (row < first) {
            moved.emplace(row, std::move(cells));
        } else if (row > last) {
            moved.emplace(row - count, std::move(cells));
        }
    }
    rows_ = std::move(moved);

    std::map<int, double> heights;
    for (auto [row, height] : row_heights_) {
        if (row < first) heights.emplace(row, height);
        if (row > last) heights.emplace(row - count, height);
    }
    row_heights_ = std::move(heights);

    std::vector<RangeAddress> merges;
    for (RangeAddress m : merges_) {
        if (m.last_row < first) {
            merges.push_back(m);
            continue;
        }
        if (m.first_row > last) {
            merges.push_back(m.moved(-count, 0));
            continue;
        }
        // An area that reaches into the deleted rows keeps its rows outside them.
        int top = std::min(m.first_row, first);
        // With rows 3 to 5 deleted, an area over rows 2 to 4 keeps row 2, and one over rows 4 to 8
        // becomes 3 to 5. One over rows 3 to 5 gets bottom 2 below top 3 and is dropped.
        int bottom = m.last_row > last ? m.last_row - count : first - 1;
        RangeAddress kept{top, m.first_col, bottom, m.last_col};
        if (bottom >= top && (kept.row_count() > 1 || kept.column_count() > 1))
            merges.push_back(kept);
    }
    merges_ = std::move(merges);

    std::set<int> breaks;
    for (int row : page_setup_.breaks_after) {
        if (row < first) breaks.insert(row);
        if (row > last) breaks.insert(row - count);
    }
    page_setup_.breaks_after = std::move(breaks);

    std::erase_if(charts_, [&](Chart& c) { return !shift_anchor(c.anchor, first, last); });
    std::erase_if(pictures_, [&](Picture& p) { return !shift_anchor(p.anchor, first, last); });

    if (selection_.last_row >= first) {
        if (selection_.first_row > last) {
            selection_ = selection_.moved(-count, 0);
        } else {
            // A selection that reaches into the deleted rows is reduced to one cell, even if parts
            // of it lie outside them.
            selection_ = RangeAddress::cell({first, selection_.first_col});
        }
    }
}

void Worksheet::paste(const Worksheet& source, const RangeAddress& area, CellAddress destination) {
    const int rows = destination.row - area.first_row;
    const int cols = destination.col - area.first_col;
    const RangeAddress target = area.moved(rows, cols);
    // Checked before any change, so a copy that does not fit leaves the sheet as it was.
    if (target.last_row > kMaxRows || target.last_col > kMaxColumns) {
        fail("the copy does not fit on sheet \"" + name_ + "\"");
    }
    const bool same_book = &source.workbook() == book_;

    // Taken first: the source may be this sheet and overlap the destination.
    std::vector<std::pair<CellAddress, Cell>> cells;
    for (auto row = source.rows_.lower_bound(area.first_row);
         row != source.rows_.end() && row->first <= area.last_row; ++row) {
        for (auto cell = row->second.lower_bound(area.first_col);
             cell != row->second.end() && cell->first <= area.last_col; ++cell) {
            Cell copy = cell->second;
            if (!copy.formula.empty()) copy.formula = move_references(copy.formula, rows, cols);
            // A format index means something only within its own workbook, so the format itself is
            // looked up there and interned here.
            if (!same_book) copy.format = book_->intern(source.workbook().format(copy.format));
            cells.push_back({{row->first + rows, cell->first + cols}, std::move(copy)});
        }
    }
    std::vector<RangeAddress> merges;
    for (const auto& m : source.merges_) {
        // Merged areas are copied when they lie wholly inside the area; one that sticks out is
        // left behind.
        if (area.contains(m)) merges.push_back(m.moved(rows, cols));
    }
    auto starts_inside = [&](const Anchor& a) {
        // Only the top-left corner counts, so an object may extend beyond the copied area.
        return area.contains(CellAddress{a.from.row, a.from.col});
    };
    auto moved_anchor = [&](Anchor a) {
        a.from.row += rows, a.from.col += cols, a.to.row += rows, a.to.col += cols;
        return a;
    };
    std::vector<Chart> charts;
    for (const auto& c : source.charts_) {
        if (starts_inside(c.anchor))
            charts.push_back(c), charts.back().anchor = moved_anchor(c.anchor);
    }
    std::vector<Picture> pictures;
    for (const auto& p : source.pictures_) {
        if (starts_inside(p.anchor))
            pictures.push_back(p), pictures.back().anchor = moved_anchor(p.anchor);
    }

    clear(target);
    unmerge_overlapping(target);
    for (auto& [at, cell] : cells) {
        // Blank cells need no entry, as the target has just been cleared.
        if (!cell.blank()) this->at(at) = std::move(cell);
    }
    for (const auto& m : merges) merges_.push_back(m);
    for (auto& c : charts) charts_.push_back(std::move(c));
    for (auto& p : pictures) pictures_.push_back(std::move(p));
}

void Worksheet::copy_contents_from(const Worksheet& source) {
    rows_ = source.rows_;
    if (&source.workbook() != book_) {
        for (auto& [r, cells] : rows_) {
            for (auto& [c, cell] : cells)
                cell.format = book_->intern(source.workbook().format(cell.format));
        }
    }
    default_column_width_ = source.default_column_width_;
    column_widths_ = source.column_widths_;
    default_row_height_ = source.default_row_height_;
    row_heights_ = source.row_heights_;
    merges_ = source.merges_;
    selection_ = source.selection_;
    page_setup_ = source.page_setup_;
    // The series still refer to the sheet ids they had in the source; copy_sheet_after redirects
    // those that mean the copied sheet.
    charts_ = source.charts_;
    pictures_ = source.pictures_;
}

}  // namespace sheets
