#include "reports/pages/block_copy.h"

#include "sheets/range.h"
#include "sheets/workbook.h"

namespace reports {

void copy_library_block(sheets::Workbook& book, std::string_view block, sheets::Worksheet& to,
                        std::string_view destination) {
    book.sheet(kBlockLibrary).range(block).copy_to(to.range(destination));
}

}  // namespace reports
