// Form1: the PT report workbook of a save (the CT workbook: reports/form1_ct_workbook.cpp). The
// values are read from the window once, the workbook is built from the template beside the
// program with the progress window Form2, and the copy written into the day folder is opened
// for the operator. A build that fails closes the progress window, leaves no workbook and tells
// the operator; the report file of the save stays.

#include <exception>

#include "app/form1.h"
#include "app/modules.h"
#include "platform/paths.h"
#include "platform/runtime.h"
#include "reports/form2.h"
#include "reports/pages/pt_workbook.h"
#include "reports/report_names.h"
#include "reports/workbook_failure.h"

namespace app {

// The PT report workbook of the save just made on `day` (its day folder exists); the same day
// names the folder, the counter of the report file names the workbook.
void Form1::pt_excel(const std::string& day) {
    const auto& program_folder = platform::drive_map().program_folder();
    const reports::PtReportValues values = pt_report_values();
    const std::string workbook =
        reports::day_folder(reports::kPtRoot, reports::kWorkbookFiles, day) + "\\" +
        reports::pt_workbook_file_name(Text39.Text(), std::to_string(report_state.pt_count));

    reports::Form2Progress progress;
    try {
        reports::build_pt_workbook(values, (program_folder / reports::kTemplateFile).string(),
                                   platform::host_path(workbook).string(), progress);
    } catch (const std::exception& error) {
        progress.close();
        warn(reports::workbook_failure_message(error, reports::kTemplateFile, workbook));
        return;
    }
    platform::runtime().open_document(workbook);
}

}  // namespace app
