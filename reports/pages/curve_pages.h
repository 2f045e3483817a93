#pragma once
// The pages that close the CT report sheet: the excitation page (point table and the log-log
// excitation chart with its knee point) and the 10 % and 5 % error-curve pages.

#include "reports/pages/block_copy.h"
#include "reports/pages/ct_page_inputs.h"

namespace sheets {
class Workbook;
}

namespace reports {

struct CurvePagePlan {
    bool made = false;
    int start = 0;            // block row
    int footer = 0;           // footer row, copied before the block
    int chart_row = 0;        // anchor row of the chart
    int chart_col = 0;        // 2 (B) for the excitation chart, 1 (A) for the error curves
    double chart_width = 0;   // in widths of the cell (chart_row, B)
    double chart_height = 0;  // in heights of that cell; never over the footer
};

CurvePagePlan excitation_page_plan(const CtPageInputs& in);
CurvePagePlan error_curve_page_plan(const CtPageInputs& in, bool five_percent);

// Progress step 12, the excitation page, progress step 16, the two error-curve pages.
void build_curve_pages(const CtPageInputs& in, sheets::Workbook& book, RowCursor& cursor,
                       const ProgressStep& progress);

}  // namespace reports
