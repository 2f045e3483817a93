// Form1: the steps the CT and the PT save share.

#include "app/form1.h"
#include "app/modules.h"
#include "app/spreadsheet_probe.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/runtime.h"
#include "reports/report_names.h"
#include "settings/settings_keys.h"
#include "vb/vb.h"

namespace app {

void Form1::warn(const std::string& text) {
    platform::runtime().message_box(text, platform::MsgButtons::OK, platform::MsgIcon::Critical,
                                    "警告");
}

std::string Form1::read_report_counter(std::string_view section, std::string_view key) {
    return platform::GetPrivateProfileString(section, key, "", 128, settings_file().path());
}

// Only kErrCannotCreateObject means that no spreadsheet is present; any other runtime error from
// the probe still answers true.
bool Form1::spreadsheet_present() {
    try {
        probe_spreadsheet_application();
        return true;
    } catch (const vb::RuntimeError& error) {
        return error.number() != kErrCannotCreateObject;
    }
}

// Shared by both saves through the member pointer writer, which runs only once the day folder has
// been made. A folder or writer fault warns and returns false before last_report or the counter is
// touched. The counter's section name serves as its key too, and a report written with counter 7
// leaves 8 there.
bool Form1::save_report_file(std::string_view root, const std::string& day,
                             reports::WrittenReport (Form1::*writer)(const std::string&),
                             std::string_view counter_section) {
    const reports::FolderResult folder = reports::make_day_folder(root, reports::kReportFiles, day);
    if (folder.fault != reports::SaveFault::None) {
        warn(reports::fault_message(folder.fault, folder.folder));
        return false;
    }
    const reports::WrittenReport written = (this->*writer)(day);
    if (written.fault != reports::SaveFault::None) {
        warn(reports::fault_message(written.fault, written.path));
        return false;
    }
    report_state.last_report = written;
    // The counter advances only once the file is complete.
    if (!platform::WritePrivateProfileString(counter_section, counter_section,
                                             std::to_string(written.counter + 1),
                                             settings_file().path())) {
        // The report is already on disk, so a failed counter write only warns and the save still
        // counts as done.
        warn("报告已保存：" + written.path + "\n报告计数无法写入 Autoflag.ini！");
    }
    return true;
}

// Returns nothing, so a failure here cannot undo the result of save_report_file. A folder fault
// warns in the workbook's own wording and the builder is not run.
void Form1::build_workbook(std::string_view root, const std::string& day,
                           void (Form1::*builder)()) {
    const reports::FolderResult books =
        reports::make_day_folder(root, reports::kWorkbookFiles, day);
    if (books.fault != reports::SaveFault::None) {
        warn(reports::workbook_fault_message(books.fault, books.folder));
        return;
    }
    (this->*builder)();
}

}  // namespace app
