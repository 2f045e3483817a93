#pragma once
// An in-process workbook: sheets in tab order, addressed by name, the active sheet, and the
// table of cell formats its cells refer to. Opened from a file by sheets/xlsx_reader.h and
// saved by sheets/xlsx_writer.h.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/cell_format.h"
#include "sheets/worksheet.h"

namespace sheets {

class Workbook {
  public:
    Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // A new sheet at the end; the first sheet becomes the active one.
    Worksheet& add_sheet(std::string name);

    // By name, letter case ignored; a sheets::Error naming the sheet when there is none.
    Worksheet& sheet(std::string_view name);
    const Worksheet& sheet(std::string_view name) const;
    Worksheet* find_sheet(std::string_view name);
    const Worksheet* find_sheet(std::string_view name) const;
    const Worksheet* sheet_by_id(int id) const;

    size_t sheet_count() const { return sheets_.size(); }
    Worksheet& sheet_at(size_t index) { return *sheets_.at(index); }
    const Worksheet& sheet_at(size_t index) const { return *sheets_.at(index); }
    size_t index_of(const Worksheet& sheet) const;

    // A copy of the sheet placed after another, named as the spreadsheet names copies:
    // "Sheet3 (2)", or "(3)" ... when that name is taken. Charts of the copy that refer to the
    // copied sheet refer to the copy.
    Worksheet& copy_sheet_after(const Worksheet& source, const Worksheet& after);
    // Removes a sheet (not the last one); the active sheet stays active, or the next visible
    // one becomes active.
    void remove_sheet(const Worksheet& sheet);
    // Moves the sheet so that it stands at the given index (0 = first).
    void move_sheet(const Worksheet& sheet, size_t index);

    Worksheet& active_sheet() { return *sheets_.at(active_); }
    const Worksheet& active_sheet() const { return *sheets_.at(active_); }
    void set_active(const Worksheet& sheet);

    // The formats; index 0 is the default format.
    const CellFormat& format(int index) const;
    size_t format_count() const { return formats_.size(); }
    int intern(const CellFormat& format);

    // Internal bookkeeping of Worksheet.
    bool name_taken(std::string_view name, const Worksheet* except) const;
    void sheet_hidden(const Worksheet& sheet);

  private:
    std::vector<std::unique_ptr<Worksheet>> sheets_;
    size_t active_ = 0;
    int next_id_ = 1;
    std::vector<CellFormat> formats_;
};

// Letter case ignored as the spreadsheet ignores it in sheet names (ASCII letters).
bool same_sheet_name(std::string_view a, std::string_view b);

}  // namespace sheets
