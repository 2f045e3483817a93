#include "reports/pages/block_copy.h"

#include <cctype>
#include <string>

#include "sheets/range.h"
#include "sheets/workbook.h"
#include "vb/error.h"

namespace reports {

void copy_block(sheets::Workbook& book, std::string_view block, sheets::Worksheet& to,
                std::string_view destination) {
    sheets::Worksheet& library = book.sheet(kBlockLibrary);
    library.range(block).copy_to(to.range(destination));
}

void copy_block_at_row(sheets::Workbook& book, std::string_view block, sheets::Worksheet& to,
                       int row) {
    const char column = static_cast<char>(std::tolower(static_cast<unsigned char>(block.at(0))));
    copy_block(book, block, to, std::string(1, column == 'b' ? 'b' : 'a') + std::to_string(row));
}

void RowCursor::set(int row) {
    if (row > INT16_MAX || row < INT16_MIN) vb::raise(vb::kOverflow);
    value_ = static_cast<std::int16_t>(row);
}

void RowCursor::advance(int rows) {
    set(value_ + rows);
}

}  // namespace reports
