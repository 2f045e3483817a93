#pragma once
// Cell and range addresses in A1 form: "c17", "$C$2", "b97:x113", "150:300" (whole rows),
// "A:C" (whole columns). Rows and columns count from 1; letters may be of either case.

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace sheets {

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

struct CellAddress {
    int row = 1;
    int col = 1;
    auto operator<=>(const CellAddress&) const = default;
};

struct RangeAddress {
    int first_row = 1;
    int first_col = 1;
    int last_row = 1;
    int last_col = 1;

    static RangeAddress cell(CellAddress c) { return {c.row, c.col, c.row, c.col}; }
    static RangeAddress rows(int first, int last) { return {first, 1, last, kMaxColumns}; }

    int row_count() const { return last_row - first_row + 1; }
    int column_count() const { return last_col - first_col + 1; }
    CellAddress top_left() const { return {first_row, first_col}; }
    bool contains(CellAddress c) const {
        return c.row >= first_row && c.row <= last_row && c.col >= first_col && c.col <= last_col;
    }
    bool contains(const RangeAddress& r) const {
        return contains(r.top_left()) && contains(CellAddress{r.last_row, r.last_col});
    }
    bool intersects(const RangeAddress& r) const {
        return r.first_row <= last_row && r.last_row >= first_row && r.first_col <= last_col &&
               r.last_col >= first_col;
    }
    RangeAddress moved(int rows, int cols) const {
        return {first_row + rows, first_col + cols, last_row + rows, last_col + cols};
    }
    bool operator==(const RangeAddress&) const = default;
};

// "A" for 1, "Z" for 26, "AA" for 27; empty outside 1..kMaxColumns.
std::string column_letters(int col);

// The column of letters ("x" -> 24); nullopt when they name no column.
std::optional<int> column_number(std::string_view letters);

// A cell or a range; "$" marks are allowed and ignored. nullopt when the text is no address.
std::optional<RangeAddress> parse_range(std::string_view text);

// The same, or a sheets::Error naming the text.
RangeAddress range_or_fail(std::string_view text);

// "C17" or "$C$17"; a range of one cell is written as that cell.
std::string to_a1(CellAddress cell, bool absolute = false);
std::string to_a1(const RangeAddress& range, bool absolute = false);

}  // namespace sheets
