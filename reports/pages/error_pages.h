#pragma once
// The second page of the CT report sheet: the ratio-error and phase-displacement tables with
// their charts (class M, or the protective and transient classes), or the tables alone.

#include "reports/ct_workbook_pages.h"

namespace reports {

enum class ErrorPage { None, ClassM, WithCharts, WithoutCharts };

ErrorPage choose_error_page(const CtWorkbookValues& in);

// Rows of the page relative to its first row (50 on an ordinary page 1).
struct ErrorPageRows {
    int ratio_table;  // -1: none
    int ratio_chart;  // -1: none
    int phase_table;
    int phase_chart;
    int footer;
};
ErrorPageRows error_page_rows(ErrorPage page, int start);

// The page starts where page 1 lets the next page start (row 50, lower after the largest
// page 1); it is built by ct_error_page_class_m or ct_error_page_other
// (reports/ct_workbook_pages.h), which leave the cursor at start + 29, or at the start row when
// they make no page.
int error_page_start(const CtWorkbookValues& in);

}  // namespace reports
