#pragma once
// The second page of the CT report sheet: the ratio-error and phase-displacement tables with
// their charts (class M, or the protective and transient classes), or the tables alone.

#include "reports/pages/block_copy.h"
#include "reports/pages/ct_page_inputs.h"

namespace sheets {
class Workbook;
}

namespace reports {

enum class ErrorPage { None, ClassM, WithCharts, WithoutCharts };

ErrorPage choose_error_page(const CtPageInputs& in);

// Rows of the page relative to its first row (50 on an ordinary page 1).
struct ErrorPageRows {
    int ratio_table;  // -1: none
    int ratio_chart;  // -1: none
    int phase_table;
    int phase_chart;
    int footer;
};
ErrorPageRows error_page_rows(ErrorPage page, int start);

// Builds the page starting at `start`; takes progress step 9 after the class M page. The
// cursor ends at start + 29, or stays at `start` when there is no page.
void build_error_pages(const CtPageInputs& in, sheets::Workbook& book, RowCursor& cursor, int start,
                       const ProgressStep& progress);

}  // namespace reports
