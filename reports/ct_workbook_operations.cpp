// The operations the pages of the CT report workbook share: block copies from the block
// library to the report sheet and the 16-bit row cursor.

#include <limits>
#include <string>

#include "reports/ct_workbook_pages.h"
#include "reports/pages/block_copy.h"
#include "sheets/range.h"
#include "sheets/workbook.h"
#include "vb/error.h"

namespace reports {

namespace {
constexpr std::string_view kFooterBlock = "A81:x82";
}  // namespace

sheets::Worksheet& data_sheet(CtWorkbookBuild& build) {
    return build.book.sheet(kDataSheet);
}
sheets::Worksheet& block_library(CtWorkbookBuild& build) {
    return build.book.sheet(kBlockLibrary);
}
sheets::Worksheet& report_sheet(CtWorkbookBuild& build) {
    return build.book.sheet(kReportSheet);
}
sheets::Worksheet& summary_sheet(CtWorkbookBuild& build) {
    return build.book.sheet(kSummarySheet);
}

void copy_block(CtWorkbookBuild& build, std::string_view block, std::string_view destination) {
    copy_library_block(build.book, block, report_sheet(build), destination);
}

void copy_block_at_row(CtWorkbookBuild& build, std::string_view block, int row) {
    // The destination column is the block's own first column, written as the block names it.
    std::string destination;
    for (const char c : block) {
        if (c < 'A' || (c > 'Z' && c < 'a') || c > 'z') break;
        destination += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    copy_block(build, block, destination + std::to_string(row));
}

void footer_block(CtWorkbookBuild& build, int row) {
    copy_block_at_row(build, kFooterBlock, row);
    // A report page ends with its footer: the printed page ends there too.
    const int footer_rows = sheets::range_or_fail(kFooterBlock).row_count();
    report_sheet(build).add_page_break_after(row + footer_rows - 1);
}

void advance_report_row(CtWorkbookBuild& build, int rows) {
    const int next = build.report_row + rows;
    if (next > std::numeric_limits<std::int16_t>::max() ||
        next < std::numeric_limits<std::int16_t>::min()) {
        vb::raise(vb::kOverflow);
    }
    build.report_row = static_cast<std::int16_t>(next);
}

}  // namespace reports
