#include "reports/pages/transient_copy.h"

#include "reports/pages/block_copy.h"
#include "sheets/range.h"
#include "sheets/workbook.h"

namespace reports {

bool is_transient_class(const std::string& ct_class) {
    return ct_class == "TPS" || ct_class == "TPX" || ct_class == "TPY" || ct_class == "TPZ";
}

void copy_transient_report(const CtPageInputs& in, sheets::Workbook& book) {
    if (!is_transient_class(in.ct_class)) return;
    sheets::Worksheet& report = book.sheet(kReportSheet);
    book.copy_sheet_after(report, book.sheet(kSummarySheet));
    sheets::Worksheet& copy = book.sheet("Sheet3 (2)");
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
