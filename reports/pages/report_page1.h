#pragma once
// Page 1 of the CT report sheet: header, assessment line, class block, the content blocks the
// report options choose, and the footer.

#include <string>
#include <string_view>
#include <vector>

#include "reports/ct_workbook_pages.h"

namespace reports {

struct ClassBlock {
    const char* block;
    int cursor_after;  // report_row after the class block
};
// The class block by the CT class, with the duty-cycle block folded in: TPY and TPX with
// "C-O-C-O" end at 18.
ClassBlock class_block_for(std::string_view ct_class);

struct PlacedBlock {
    std::string block;
    int row;
    bool operator==(const PlacedBlock&) const = default;
};

// Every block of the page below the class block, with its row: "A52:x53", then the content
// blocks in their fixed order; `end_row` is the cursor after the last one.
struct PageOnePlan {
    std::vector<PlacedBlock> blocks;
    int end_row = 0;
    int footer_row = 0;  // 47, or right below the content when the content reaches row 47
    int next_page_row = 0;
};
PageOnePlan plan_report_page1(const CtWorkbookValues& in);

// The page itself is built by ct_report_page_1 (reports/ct_workbook_pages.h); it leaves the
// cursor after the last content block.

}  // namespace reports
