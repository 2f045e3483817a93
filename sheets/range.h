#pragma once
// A range of one sheet as the builders address it ("A52:x53", Cells(r, c), "150:300"), with
// the operations they call on it: value write and read, formula, copy to a destination with
// values, formulas, formats and merged areas, merge, interior colour, number format, sizes,
// positions, selection and row deletion.

#include <functional>
#include <string>
#include <string_view>

#include "sheets/address.h"
#include "sheets/cell_value.h"

namespace sheets {

class Worksheet;
struct CellFormat;

class Range {
  public:
    Range(Worksheet& sheet, const RangeAddress& address);

    Worksheet& sheet() const { return *sheet_; }
    const RangeAddress& address() const { return address_; }

    // Writes every cell of the range; a numeric text is stored as its number, "" empties.
    void set_value(std::string_view text);
    void set_value(const char* text) { set_value(std::string_view(text)); }
    void set_value(const std::string& text) { set_value(std::string_view(text)); }
    void set_value(double number);
    void set_value(const CellValue& value);
    // Writes every cell of the range with the text as it is, also when it looks like a number
    // ("0042" stays "0042"): the way identifiers are written. "" empties.
    void set_text(std::string_view text);
    // The value of the top-left cell (what its formula shows, for a formula of the simple
    // kind), and that value as text ("1" for the number 1).
    CellValue value() const;
    std::string text() const;

    void set_formula(std::string_view formula);
    std::string formula() const;

    // Copies the range with values, formulas (relative references moved), formats, merged
    // areas and the objects that start in it, to the area whose top-left cell is the
    // destination's top-left cell.
    void copy_to(const Range& destination) const;

    void merge();
    void set_interior_color_index(int color_index);
    void set_number_format(std::string format);
    // Changes the format of every cell of the range (created where missing).
    void update_format(const std::function<void(CellFormat&)>& change);

    void set_column_width(double width);
    void set_row_height(double height);

    // Position and size in points.
    double left() const;
    double top() const;
    double width() const;
    double height() const;

    // Selects the range on its sheet and activates the sheet.
    void select();
    // Deletes the range's whole rows, the rows below moving up.
    void delete_rows();

  private:
    Worksheet* sheet_;
    RangeAddress address_;
};

}  // namespace sheets
