#pragma once
// One sheet of a workbook: its cells, column widths and row heights, merged areas, selection,
// visibility, charts and pictures. Ranges (sheets/range.h) are the way the builders write it.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/address.h"
#include "sheets/cell_value.h"
#include "sheets/chart.h"
#include "sheets/geometry.h"
#include "sheets/picture.h"

namespace sheets {

class Workbook;
class Range;

struct Cell {
    CellValue value;
    std::string formula;  // "=..." or empty
    int format = 0;       // index into the workbook's formats
    bool blank() const { return is_empty(value) && formula.empty() && format == 0; }
    bool operator==(const Cell&) const = default;
};

// How a sheet prints: on paper of the spreadsheet's paper code (9 is A4, 0 the default); when
// asked, scaled so that all its columns fit one page wide and, with a page count, so that the
// sheet fits that many pages tall (0: as many as it takes); with the top and bottom margins in
// inches, and a new page after each of the rows given (manual page breaks).
struct PageSetup {
    int paper = 0;
    bool fit_to_width = false;
    int fit_to_height = 0;
    double top_bottom_margin = 0.75;
    std::set<int> breaks_after;  // rows, from 1
    bool operator==(const PageSetup&) const = default;
};

class Worksheet {
  public:
    using Row = std::map<int, Cell>;  // by column

    Worksheet(Workbook& book, int id, std::string name);
    Worksheet(const Worksheet&) = delete;
    Worksheet& operator=(const Worksheet&) = delete;

    Workbook& workbook() { return *book_; }
    const Workbook& workbook() const { return *book_; }
    int id() const { return id_; }

    const std::string& name() const { return name_; }
    // A sheets::Error for a name that is empty, longer than 31 characters, holds one of
    // [ ] : * ? / \ or is already another sheet's (letter case ignored).
    void set_name(std::string name);

    bool visible() const { return visible_; }
    // Hiding the last visible sheet is refused; hiding the active sheet activates the next
    // visible one.
    void set_visible(bool visible);
    // Makes this the active sheet (a hidden sheet is refused).
    void activate();

    Range range(std::string_view address);
    Range range(const RangeAddress& address);
    Range cells(int row, int col);

    // Cells.
    const Cell* find(CellAddress at) const;
    Cell& at(CellAddress at);
    void erase(CellAddress at);
    const std::map<int, Row>& rows() const { return rows_; }
    // Every cell of the area emptied of value, formula and format.
    void clear(const RangeAddress& area);

    // Column widths (characters) and row heights (points).
    double default_column_width() const { return default_column_width_; }
    void set_all_column_widths(double width);
    double column_width(int col) const;
    void set_column_width(int first_col, int last_col, double width);
    const std::map<int, double>& column_widths() const { return column_widths_; }
    double default_row_height() const { return default_row_height_; }
    double row_height(int row) const;
    void set_row_height(int row, double height);
    const std::map<int, double>& row_heights() const { return row_heights_; }

    // Positions in points from the sheet's top-left corner.
    double column_left(int col) const;
    double row_top(int row) const;
    AnchorPoint point_at(double left, double top) const;
    double left_of(const AnchorPoint& p) const { return column_left(p.col) + p.dx; }
    double top_of(const AnchorPoint& p) const { return row_top(p.row) + p.dy; }

    // Merged areas: merging drops the areas it overlaps; a merged area of one cell is none.
    const std::vector<RangeAddress>& merges() const { return merges_; }
    void merge(const RangeAddress& area);
    void unmerge_overlapping(const RangeAddress& area);
    const RangeAddress* merge_area(CellAddress at) const;

    const PageSetup& page_setup() const { return page_setup_; }
    void set_page_setup(const PageSetup& setup) { page_setup_ = setup; }
    // A manual page break below the row (from 1; the last row cannot have one).
    void add_page_break_after(int row);

    const RangeAddress& selection() const { return selection_; }
    void set_selection(const RangeAddress& area) { selection_ = area; }

    // Charts, in creation order (ChartObjects 1, 2, ...), placed by points as the builders
    // give them.
    std::vector<Chart>& charts() { return charts_; }
    const std::vector<Chart>& charts() const { return charts_; }
    Chart& add_chart(double left, double top, double width, double height);

    std::vector<Picture>& pictures() { return pictures_; }
    const std::vector<Picture>& pictures() const { return pictures_; }
    Picture& add_picture(Picture picture);
    const Picture* find_picture(std::string_view name) const;
    // Deletes the shape of that name (a picture or, by its name "Chart n", a chart); a
    // sheets::Error when there is none.
    void delete_shape(std::string_view name);

    // Deletes whole rows: the rows below move up with their cells, heights, merged areas and
    // page breaks (a break below a deleted row goes); charts and pictures that lie wholly in the
    // deleted rows go, the others move up or shrink.
    void delete_rows(int first_row, int last_row);

    // Copies cells, merged areas, charts and pictures that start inside the source area to
    // the place whose top-left cell is given (the source may be on another sheet or overlap).
    void paste(const Worksheet& source, const RangeAddress& area, CellAddress destination);

    // Everything of another sheet but its name, id and visibility.
    void copy_contents_from(const Worksheet& source);

  private:
    Workbook* book_;
    int id_;
    std::string name_;
    bool visible_ = true;
    std::map<int, Row> rows_;
    double default_column_width_ = kDefaultColumnWidth;
    std::map<int, double> column_widths_;
    double default_row_height_ = kDefaultRowHeight;
    std::map<int, double> row_heights_;
    std::vector<RangeAddress> merges_;
    RangeAddress selection_;
    PageSetup page_setup_;
    std::vector<Chart> charts_;
    std::vector<Picture> pictures_;
};

}  // namespace sheets
