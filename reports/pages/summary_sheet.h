#pragma once
// The one-page summary of a CT report workbook (the summary sheet): the class block, then the
// error-chart page (class M with an accuracy class) or the curve page (excitation chart and,
// for P, PR and PX, the two error-curve charts).

#include <string_view>
#include <vector>

#include "reports/ct_workbook_pages.h"

namespace reports {

struct SummaryCopy {
    std::string_view block;
    std::string_view destination;
    bool operator==(const SummaryCopy&) const = default;
};

// The class block(s) by the CT class and the row they leave the cursor at (1: no block).
struct SummaryClassBlock {
    std::vector<SummaryCopy> copies;
    int cursor_after = 1;
    int last_row = 0;  // last row the blocks fill; 0 without a block
};
SummaryClassBlock summary_class_block(const CtWorkbookValues& in);

// Whether the error-chart page follows the class block (class box "M" with an accuracy class).
bool summary_error_chart_page(const CtWorkbookValues& in);

// The row of the excitation chart on the curve page: the class family's row, never on the
// class block.
int summary_excitation_row(const CtWorkbookValues& in);

// The sheet is built by ct_summary_sheet (reports/ct_workbook_pages.h).

}  // namespace reports
