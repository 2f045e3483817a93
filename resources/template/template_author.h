#pragma once
// Writing helpers of the template: labels, fields that show a data-sheet cell, tables with
// borders, and the few looks the blocks use.

#include <string>
#include <string_view>
#include <vector>

#include "sheets/workbook.h"

namespace report_template {

enum class Look { Plain, Label, Value, Title, Heading, TableHead, TableCell, Footer, Note };

// Every formula of a block points into the data sheet with an absolute reference, so a copied
// block still shows the same cell. "&\"\"" makes an empty data cell show nothing, not 0.
// (Named so that no std::data is taken for it when the argument is a std::string.)
std::string shown(std::string_view cell);

class Author {
  public:
    explicit Author(sheets::Worksheet& sheet) : sheet_(sheet) {}

    sheets::Worksheet& sheet() { return sheet_; }

    // A text or formula ("=..."), merged over `span` columns from `col` ("A"...), with a look.
    void put(int row, std::string_view col, std::string_view content, Look look = Look::Plain,
             int span = 1);
    // A label over `label_span` columns and, right after it, a field showing a data cell.
    void field(int row, std::string_view col, std::string_view label, int label_span,
               std::string_view data_cell, int value_span);
    // A bordered table: head texts in the first row, then rows of data-sheet cells.
    void table_row(int row, std::string_view first_col, int span,
                   const std::vector<std::string>& contents, Look look);
    void number(int row, std::string_view col, double value);
    void height(int row, double points) { sheet_.set_row_height(row, points); }

  private:
    sheets::Worksheet& sheet_;
};

}  // namespace report_template
