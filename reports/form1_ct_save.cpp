// Form1: the CT save ("保存CT报告", and the report-save dialog's save). The date is read once;
// the report file goes to the first free name of the day folder; a save that fails tells the
// operator and leaves the counter where it was. A stored counter that is no number is told
// once and the numbering goes on from the first numbered name.

#include "app/form1.h"
#include "app/modules.h"
#include "platform/runtime.h"
#include "platform/trim.h"
#include "reports/assessment.h"
#include "reports/report_names.h"

namespace app {

reports::WrittenReport Form1::ini_report(const std::string& day) {
    const std::string folder = reports::day_folder(reports::kCtRoot, reports::kReportFiles, day);
    const std::string bytes = reports::ct_report_file(ct_report_values());
    const std::string name = Text55.Text();
    const std::int64_t first = reports::ct_counter_number(report_state.ct_count).value_or(0);
    return reports::write_report(
        folder,
        [&](std::string_view counter) { return reports::ct_report_file_name(name, counter); },
        bytes, report_state.ct_count, first, reports::kCtCounterMax - 1);
}

void Form1::Command22_Click() {
    set_app_path();
    const std::string stored = read_report_counter("CT_Count", "ct_count");
    if (!stored.empty()) report_state.ct_count = std::string(platform::trim(stored, " "));

    if (Check6.Value() != 1 && Check7.Value() != 1 && Check8.Value() != 1 && Check10.Value() != 1 &&
        Check12.Value() != 1 && Check14.Value() != 1) {
        warn("请选择需要保存的选项！");
        return;
    }
    const std::string day = reports::day_text(platform::runtime().local_now());

    // The report tells the verdicts judged under the nameplate it shows.
    judge_ct_again();
    report_state.assess_text.clear();
    report_state.assess_text_en.clear();
    if (Check17.Value() == 1) {
        std::array<std::string, 10> marks;
        for (std::size_t i = 0; i < marks.size(); ++i) {
            marks[i] = TextBox73[static_cast<int>(i)].Text();
        }
        const reports::AssessmentTexts texts =
            reports::build_assessment(TextBox73[11].Text(), marks);
        report_state.assess_text = texts.text;
        report_state.assess_text_en = texts.text_en;
    }
    const bool spreadsheet = spreadsheet_present();

    if (!reports::ct_counter_number(report_state.ct_count)) {
        // A counter that is no number (a hand-edited or damaged settings file) must not stop
        // every save: the report takes the first free numbered name, and the save stores a
        // sound counter after it. Told once; the names taken are never written over.
        if (!report_state.damaged_ct_count_told) {
            platform::runtime().message_box(
                "报告计数无效（Autoflag.ini [CT_Count]）：" + report_state.ct_count +
                    "\n报告将以下一个空闲编号保存。",
                platform::MsgButtons::OK, platform::MsgIcon::Information, "提示");
            report_state.damaged_ct_count_told = true;
        }
        report_state.ct_count = std::string(reports::kCtCounterRestart);
    }
    if (!save_report_file(reports::kCtRoot, day, &Form1::ini_report, "CT_Count")) return;
    // The workbook of this save carries the counter of the file just written.
    report_state.ct_count = report_state.last_report.counter_text;
    if (spreadsheet) build_workbook(reports::kCtRoot, day, &Form1::report_excel);
    SSTab1.set_Tab(0);
}

}  // namespace app
