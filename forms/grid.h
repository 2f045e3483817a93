#pragma once
// A grid of text cells: Rows x Cols, the first FixedRows rows and FixedCols columns being
// headings. Cells are addressed by (row, col), by the current Row/Col through Text, or by the
// linear cell number row * Cols + col through TextArray. A bad index is error 381; a bad size
// or count is error 380. Nothing here raises an event except the operator's cell click.
//
// Every change of the cells' texts is counted, with the cell it changed when it changed one
// only: a view that has shown the texts up to the change before the last one brings one cell
// up to date, not the whole grid (a program fills a grid cell by cell).
// The observers hear of a change of the texts (Prop::Cells) once until the texts are next read
// (a cell's text, the count of changes or the cell last changed): a table cleared and filled
// anew in one handler is one notification.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "forms/control.h"

namespace forms {

class Grid : public Control {
  public:
    static constexpr const char* kTypeName = "Grid";
    static constexpr double kDefaultColWidth = 975;
    static constexpr double kDefaultRowHeight = 240;

    Grid(Form& form, std::string name, int index = -1);
    const char* TypeName() const override { return kTypeName; }

    int Rows() const { return rows_; }
    void set_Rows(int n);  // FixedRows..100000; cells of kept rows keep their text
    int Cols() const { return cols_; }
    void set_Cols(int n);  // FixedCols..10000
    int FixedRows() const { return fixed_rows_; }
    void set_FixedRows(int n);  // 0..Rows
    int FixedCols() const { return fixed_cols_; }
    void set_FixedCols(int n);  // 0..Cols

    std::string TextMatrix(int row, int col) const { return cell_text(row, col); }
    // The text of a cell without a copy (error 381 outside the grid).
    const std::string& cell_text(int row, int col) const;
    void set_TextMatrix(int row, int col, const std::string& text);
    std::string TextArray(int cell) const;
    void set_TextArray(int cell, const std::string& text);

    int Row() const { return row_; }
    void set_Row(int r);
    int Col() const { return col_; }
    void set_Col(int c);
    std::string Text() const { return TextMatrix(row_, col_); }
    void set_Text(const std::string& text) { set_TextMatrix(row_, col_, text); }

    double ColWidth(int col) const;
    void set_ColWidth(int col, double twips);  // twips >= 0, or -1 for the default
    double RowHeight(int row) const;
    void set_RowHeight(int row, double twips);
    // 0 left, 1 right, 2 centre, 9 general (text left, numbers right); per column.
    int ColAlignment(int col) const;
    void set_ColAlignment(int col, int alignment);

    void Clear();  // empties every cell; sizes stay (notifies only when a cell had text)

    // How many times the cells' texts (or their places, with the shape) have changed.
    std::uint64_t text_changes() const {
        texts_told_ = false;
        return text_changes_;
    }
    // The cell (row * Cols + col) that the last of those changes wrote, or -1 when it touched
    // more than one cell.
    long last_changed_cell() const {
        texts_told_ = false;
        return last_changed_cell_;
    }
    // How many times Clear has run (an empty grid too): a program clears a grid to fill it
    // anew, and a view shows it from its top then.
    std::uint64_t clears() const { return clears_; }

    // The operator clicks a cell: it becomes current, then Click.
    bool user_click_cell(int row, int col);

    LoadResult load_property(const LayoutProperty& p) override;

  private:
    // Positions in the per-row, per-column and per-cell vectors; error 381 outside the grid.
    std::size_t row_slot(int row) const;
    std::size_t col_slot(int col) const;
    std::size_t cell_slot(int row, int col) const;
    void reshape(int rows, int cols);
    // Stores the text of one cell; counts and notifies when it changed.
    void write_cell(std::size_t slot, const std::string& text);
    // Counts a change of the texts of several cells (notified by the caller).
    void count_change_of_many();
    // Tells the observers that the texts changed, unless they were told and have not read them.
    void texts_changed();

    int rows_ = 2, cols_ = 2, fixed_rows_ = 1, fixed_cols_ = 1;
    int row_ = 1, col_ = 1;
    std::vector<std::string> cells_;
    std::uint64_t text_changes_ = 0;
    long last_changed_cell_ = -1;
    std::uint64_t clears_ = 0;
    mutable bool texts_told_ = false;  // a change was notified and the texts not read since
    std::vector<double> col_width_;
    std::vector<double> row_height_;
    std::vector<int> col_alignment_;
};

}  // namespace forms
