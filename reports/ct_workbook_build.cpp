/*
 * Produces the report workbook in three stages: open the template, fill it, save the copy. Each
 * stage runs inside in_stage under its own name, and the book stays in memory until the last one
 * writes it. The fill stage writes the data sheet first, then the report pages and the summary,
 * and does the naming, hiding and page fitting at the end. The progress window is told of each
 * step and closed here only after all three stages have returned.
 */
#include "reports/ct_workbook_build.h"

#include <exception>
#include <memory>
#include <utility>

#include "sheets/page_fit.h"
#include "sheets/range.h"
#include "sheets/workbook.h"
#include "sheets/xlsx_reader.h"
#include "sheets/xlsx_writer.h"
#include "vb/error.h"

namespace reports {

namespace {

// Step 20 is the full scale, as a step counts five percent.
constexpr int kLastStep = 20;
constexpr int kFirstStep = 2;
constexpr int kPageOneRows = 50;  // the page after report page 1 starts here
constexpr const char* kDateFormat = "yyyy-m-d h:mm";

// The match is exact and case-sensitive; these classes get the additional copy in finish_sheets.
bool is_transient_class(const std::string& ct_class) {
    return ct_class == "TPS" || ct_class == "TPX" || ct_class == "TPY" || ct_class == "TPZ";
}

// One step of the progress window; some steps first bring it to the front again.
void progress_step(CtWorkbookProgress& progress, int step) {
    if (step == 4 || step == 6 || step == 9 || step == 16) progress.bring_to_front();
    progress.show(step, progress_caption(step));
}

// The order matters: sheets are looked up under their template names, so the two renames come
// after the page fitting. The transient copy is made before it, so that the fitting runs on the
// finished sheets.
void finish_sheets(CtWorkbookBuild& build, const CtWorkbookValues& values) {
    sheets::Worksheet& report = report_sheet(build);
    sheets::Worksheet& summary = summary_sheet(build);
    report.set_all_column_widths(kReportColumnWidth);
    report.range("s5").set_number_format(kDateFormat);
    data_sheet(build).set_visible(false);
    block_library(build).set_visible(false);
    if (is_transient_class(values.ct_class)) ct_transient_copy(build, values);
    // Each report page on a printed page of its own, the summary on one.
    for (std::string_view name : {kReportSheet, std::string_view("Report_extra")}) {
        // A book without one of the two sheets is no error; that name is skipped.
        if (sheets::Worksheet* sheet = build.book.find_sheet(name)) sheets::fit_pages_to_a4(*sheet);
    }
    sheets::fit_sheet_to_one_a4_page(summary);
    summary.activate();
    summary.set_name("Report_simple");
    summary.range("a35").select();
    // Activated after the summary, so the report is the active sheet in the saved copy.
    report.activate();
    report.range("a14").select();
    report.set_name("Report");
}

// Everything between opening the template and writing the copy.
void build_from_template(sheets::Workbook& book, const CtWorkbookJob& job,
                         CtWorkbookProgress& progress) {
    CtWorkbookBuild build{book};
    sheets::Worksheet& data = data_sheet(build);
    data.activate();
    progress.bring_to_front();
    progress.show(kFirstStep, "开始生成报告...");

    fill_ct_data_sheet(job.data, data, [&] { progress_step(progress, 4); });
    progress_step(progress, 6);

    const CtWorkbookValues& values = job.pages;
    ct_report_page_1(build, values);
    progress_step(progress, 8);
    // Set after page 1 and before the error pages, whichever of the two branches below writes
    // them.
    build.report_row = kPageOneRows;
    // The class M page reports by its result whether it applied; if not, the other error page is
    // written instead and step 9 is not shown.
    if (ct_error_page_class_m(build, values)) {
        progress_step(progress, 9);
    } else {
        ct_error_page_other(build, values);
    }
    progress_step(progress, 12);
    ct_excitation_page(build, values);
    progress_step(progress, 16);
    ct_error_curve_pages(build, values);

    report_sheet(build).range("a5").select();
    ct_summary_sheet(build, values);
    finish_sheets(build, values);
}

}  // namespace

// Step 8 gives 8 * 5 = 40%. The last step has its own caption without a number.
std::string progress_caption(int step) {
    if (step == kLastStep) return "报告已完成";
    return "报告已完成" + std::to_string(step * 5) + "%";
}

void build_ct_workbook(const CtWorkbookJob& job, CtWorkbookProgress& progress) {
    progress.open();
    progress.show(kFirstStep, "报告生成中...");
    progress.show(kFirstStep, progress_caption(kFirstStep));

    // The book is owned here and outlives both later stages, which only borrow it.
    const std::unique_ptr<sheets::Workbook> book =
        in_stage(WorkbookStage::OpenTemplate, [&] { return sheets::open_xlsx(job.template_path); });
    in_stage(WorkbookStage::Build, [&] { build_from_template(*book, job, progress); });
    in_stage(WorkbookStage::Save, [&] { sheets::save_xlsx(*book, job.file_path); });
    progress.show(kLastStep, progress_caption(kLastStep));
    progress.close();
}

}  // namespace reports
