// The transient classes' full-length hidden copy of the report sheet, "Report_extra"; with the
// excitation in the report the visible sheet then ends after the excitation page.

#include "reports/ct_workbook_pages.h"
#include "sheets/range.h"
#include "sheets/workbook.h"

namespace reports {

void ct_transient_copy(CtWorkbookBuild& build, const CtWorkbookValues& in) {
    sheets::Worksheet& report = report_sheet(build);
    build.book.copy_sheet_after(report, summary_sheet(build));
    sheets::Worksheet& copy = build.book.sheet("Sheet3 (2)");
    copy.activate();
    copy.set_visible(false);
    copy.set_name("Report_extra");
    if (!in.excitation) return;
    report.activate();
    report.delete_shape("Group 34");
    report.delete_shape("Group 16");
    report.range(in.ratio ? "150:300" : "100:300").delete_rows();
}

}  // namespace reports
