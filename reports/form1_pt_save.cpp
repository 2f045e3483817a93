// Form1: the PT save ("保存PT报告" on the report tab, "保存报告" on the PT tab), without a
// dialog and without a content check. Its counter is a 16-bit number: a stored text that is no
// such number, or the highest one, is reported and nothing is saved.

#include "app/form1.h"
#include "app/modules.h"
#include "platform/runtime.h"
#include "reports/report_names.h"

namespace app {

reports::WrittenReport Form1::pt_ini(const std::string& day) {
    const std::string folder = reports::day_folder(reports::kPtRoot, reports::kReportFiles, day);
    const std::string bytes = reports::pt_report_file(pt_report_values());
    const std::string name = Text39.Text();
    const std::int64_t first = report_state.pt_count;
    return reports::write_report(
        folder,
        [&](std::string_view counter) { return reports::pt_report_file_name(name, counter); },
        bytes, std::to_string(first), first, reports::kPtCounterMax - 1);
}

void Form1::Command27_Click() {
    set_app_path();
    const std::string stored = read_report_counter("PT_Count", "pt_count");
    if (!stored.empty()) {
        const auto number = reports::pt_counter_number(stored);
        if (!number) {
            warn("报告计数无效（Autoflag.ini [PT_Count]）：" + stored + "\n报告未保存！");
            return;
        }
        report_state.pt_count = *number;
    }
    if (report_state.pt_count >= reports::kPtCounterMax) {
        warn("PT报告计数已达上限 32767（Autoflag.ini [PT_Count]）\n报告未保存！");
        return;
    }
    const std::string day = reports::day_text(platform::runtime().local_now());
    const bool spreadsheet = spreadsheet_present();

    if (!save_report_file(reports::kPtRoot, day, &Form1::pt_ini, "PT_Count")) return;
    report_state.pt_count = static_cast<std::int16_t>(report_state.last_report.counter);
    if (spreadsheet) build_workbook(reports::kPtRoot, day, &Form1::pt_excel);
    SSTab1.set_Tab(0);
}

void Form1::Command30_Click() {
    Command27_Click();
}

}  // namespace app
