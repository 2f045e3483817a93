// The pages of the CT report workbook before they are written: each leaves the workbook as it
// is, so that the build runs from the template to the saved file with the data sheet filled.

#include "reports/ct_workbook_pages.h"

namespace reports {

void ct_report_page_1(CtWorkbookBuild& /*build*/, const CtWorkbookValues& /*values*/) {}

bool ct_error_page_class_m(CtWorkbookBuild& /*build*/, const CtWorkbookValues& /*values*/) {
    return false;
}

void ct_error_page_other(CtWorkbookBuild& /*build*/, const CtWorkbookValues& /*values*/) {}

void ct_excitation_page(CtWorkbookBuild& /*build*/, const CtWorkbookValues& /*values*/) {}

void ct_error_curve_pages(CtWorkbookBuild& /*build*/, const CtWorkbookValues& /*values*/) {}

void ct_summary_sheet(CtWorkbookBuild& /*build*/, const CtWorkbookValues& /*values*/) {}

void ct_transient_copy(CtWorkbookBuild& /*build*/, const CtWorkbookValues& /*values*/) {}

}  // namespace reports
