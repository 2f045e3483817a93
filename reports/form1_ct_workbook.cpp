// Form1: the CT report workbook of a save. The values are read from the window as for the
// report file (reports/form1_report_values.cpp), the workbook is built from the template
// beside the program with the progress window Form2, and the copy written into the day folder
// is opened for the operator with the desktop's application for it. A build that fails closes the
// progress window, leaves no workbook and tells the operator; the report file of the save stays.

#include <exception>

#include "app/form1.h"
#include "app/modules.h"
#include "platform/paths.h"
#include "platform/runtime.h"
#include "reports/ct_workbook_build.h"
#include "reports/form2.h"
#include "reports/report_names.h"

namespace app {

namespace {

// The workbook's reading of a result grid leaves its last cell current, as the operator then
// sees it.
void leave_last_cell_current(forms::Grid& grid) {
    if (grid.Rows() >= 5 && grid.Cols() >= 7) {
        grid.set_Row(4);
        grid.set_Col(6);
    }
}

}  // namespace

// What the pages decide on: the settings record and the verdict beside the window's values of
// the report.
reports::CtWorkbookValues Form1::ct_workbook_values(const reports::CtReportValues& shown) {
    reports::CtWorkbookValues v;
    v.ct_class = ct_params[ct::ct_class];
    v.duty_cycle = ct_params[ct::duty_cycle];
    v.standard = ct_params[ct::standard];
    v.class_box = shown.flags.ct_class;
    v.accuracy_box = shown.flags.accuracy;
    v.yjbm = static_cast<std::int16_t>(shown.flags.yjbm);
    v.uin = static_cast<std::int16_t>(shown.excitation.uin);
    v.knee_voltage = shown.results.knee_volts;
    v.knee_current = shown.results.knee_amps;
    v.excitation = shown.flags.excitation == 1;
    v.ratio = shown.flags.ratio == 1;
    v.winding_resistance = shown.flags.rct == 1;
    v.burden = shown.flags.burden == 1;
    v.polarity = shown.flags.polarity == 1;
    v.fast_ratio = shown.flags.fast_ratio == 1;
    v.assessment = shown.assess == 1;
    v.assess_text = report_state.assess_text;
    v.verdict = TextBox73[11].Text();
    return v;
}

void Form1::report_excel(const std::string& day) {
    const auto& program_folder = platform::drive_map().program_folder();
    reports::CtWorkbookJob job;
    job.data = ct_report_values();
    leave_last_cell_current(MSFlexGrid2);
    leave_last_cell_current(MSFlexGrid1);
    job.pages = ct_workbook_values(job.data);

    const std::string workbook =
        reports::day_folder(reports::kCtRoot, reports::kWorkbookFiles, day) + "\\" +
        reports::ct_workbook_file_name(Text55.Text(), report_state.ct_count);
    job.template_path = (program_folder / reports::kTemplateFile).string();
    job.file_path = platform::host_path(workbook).string();

    reports::Form2Progress progress;
    try {
        reports::build_ct_workbook(job, progress);
    } catch (const std::exception& error) {
        progress.close();
        warn(reports::workbook_failure_message(error, reports::kTemplateFile, workbook));
        return;
    }
    platform::runtime().open_document(workbook);
}

}  // namespace app
