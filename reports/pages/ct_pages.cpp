/*
 * Runs the page builders in sheet order, handing the value page 1 returns to the error pages and
 * the same row cursor to each builder.
 */
#include "reports/pages/ct_pages.h"

#include "reports/pages/curve_pages.h"
#include "reports/pages/error_pages.h"
#include "reports/pages/report_page1.h"

namespace reports {

void build_ct_report_pages(const CtPageInputs& in, sheets::Workbook& book, RowCursor& cursor,
                           const ProgressStep& progress) {
    const int next_page = build_report_page1(in, book, cursor, progress);
    build_error_pages(in, book, cursor, next_page, progress);
    build_curve_pages(in, book, cursor, progress);
}

}  // namespace reports
