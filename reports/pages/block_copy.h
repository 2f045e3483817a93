#pragma once
// The two moves every page is built of: a block of the block library copied onto a sheet with
// its top-left corner on a cell, and the row cursor, a 16-bit number whose overflow is the run
// time's overflow error.

#include <cstdint>
#include <string_view>

namespace sheets {
class Workbook;
class Worksheet;
}  // namespace sheets

namespace reports {

inline constexpr const char* kDataSheet = "Sheet1";
inline constexpr const char* kBlockLibrary = "Sheet2";
inline constexpr const char* kReportSheet = "Sheet3";
inline constexpr const char* kSummarySheet = "Sheet4";

// Copies the library block (as the program passes it, "A52:x53") to the sheet, its top-left
// corner on `destination` ("a14"); a block or sheet the template lacks is a sheets::Error.
void copy_block(sheets::Workbook& book, std::string_view block, sheets::Worksheet& to,
                std::string_view destination);
// The same with the destination "a" & row, or "b" & row for a block that begins in column B.
void copy_block_at_row(sheets::Workbook& book, std::string_view block, sheets::Worksheet& to,
                       int row);

class RowCursor {
  public:
    int value() const { return value_; }
    void set(int row);
    // Adds rows; a result beyond 32767 raises the overflow error.
    void advance(int rows);

  private:
    std::int16_t value_ = 0;
};

}  // namespace reports
