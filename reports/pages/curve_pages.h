#pragma once
// The pages that close the CT report sheet: the excitation page (point table and the log-log
// excitation chart with its knee point) and the 10 % and 5 % error-curve pages.

#include "reports/ct_workbook_pages.h"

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

CurvePagePlan excitation_page_plan(const CtWorkbookValues& in);
CurvePagePlan error_curve_page_plan(const CtWorkbookValues& in, bool five_percent);

// The pages are built by ct_excitation_page and ct_error_curve_pages
// (reports/ct_workbook_pages.h).

}  // namespace reports
