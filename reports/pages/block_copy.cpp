#include "reports/pages/block_copy.h"

#include "sheets/range.h"
#include "sheets/workbook.h"

namespace reports {

void copy_library_block(sheets::Workbook& book, std::string_view block, sheets::Worksheet& to,
                        std::string_view destination) {
    const sheets::Worksheet& library = book.sheet(kBlockLibrary);
    const sheets::RangeAddress from = sheets::range_or_fail(block);
    const int to_row = sheets::range_or_fail(destination).first_row;
    book.sheet(kBlockLibrary).range(block).copy_to(to.range(destination));
    // A row the template makes taller (a title) stays so: the cells alone would leave its
    // large text over the next row.
    const auto& heights = library.row_heights();
    for (auto it = heights.lower_bound(from.first_row);
         it != heights.end() && it->first <= from.last_row; ++it) {
        to.set_row_height(to_row + it->first - from.first_row, it->second);
    }
}

}  // namespace reports
