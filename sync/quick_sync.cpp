// SYNC_folder: the quick sync of today's reports to the last removable disk.

#include "platform/runtime.h"
#include "sync/disk_scan.h"
#include "sync/sync_folder.h"
#include "vb/format.h"

namespace zsync {

namespace {

struct QuickSyncTexts {
    const char* root_name;  // the report root's folder name, also the folder on the disk
    const char* size_prefix;
    const char* no_report;
    const char* done;
    const char* caption_at_rest;
};

constexpr QuickSyncTexts kCtTexts{"CT报告", "CT报告总大小:  ", "   今日无报告生成,操作被取消   ",
                                  "   今日CT报告同步完成   ", "快速同步当日CT报告"};
constexpr QuickSyncTexts kPtTexts{"PT报告", "PT报告总大小:  ", "  今日无报告生成,操作被取消  ",
                                  "   今日PT报告同步完成   ", "快速同步当日PT报告"};

}  // namespace

void SYNC_folder::CommandButton3_Click() {
    Text2.set_Text("");
    const DiskScan scan = scan_removable_disks(state_);
    if (!scan.last_drive.empty()) {
        // Only the last disk's line stays: it is the target.
        drive_list_text = scan.last_line;
        Text2.set_Text(scan.last_drive + "\\");
        Label4.set_Caption(drive_list_text);
    }
    if (Text2.Text().empty()) {
        critical("未发现移动磁盘,请检查");
        Label4.set_Caption("未发现移动磁盘,请检查");
        return;
    }
    // The target is fixed now: a disk that comes or goes during the run changes the window's
    // lines, never where the rest of this run goes.
    quick_target_ = Text2.Text();
    CommandButton3.set_Caption("同步当日报告中... ...");
    lock_for_run();
    Timer3.set_Interval(200);
    Timer3.set_Enabled(true);
}

void SYNC_folder::Timer3_Timer() {
    Timer3.set_Enabled(false);
    sync_today();
    restore_after_run();
    CommandButton3.set_Caption((pt_mode() ? kPtTexts : kCtTexts).caption_at_rest);
}

std::error_code SYNC_folder::create_folders(const std::vector<std::string>& parts, int count) {
    if (parts.empty() || count < 1) return {};
    std::string path = parts[0];
    for (int i = 1; i < count && i < static_cast<int>(parts.size()); ++i) {
        path += parts[static_cast<std::size_t>(i)] + "\\";
        if (files_.folder_exists(path)) continue;
        if (const std::error_code ec = files_.create_folder(path)) return ec;
    }
    return {};
}

void SYNC_folder::sync_today() {
    const QuickSyncTexts& texts = pt_mode() ? kPtTexts : kCtTexts;
    const std::string root = report_root();
    const std::string day = day_folder_name(platform::runtime().local_now());
    const std::string workbooks = root + "\\Excel_Files\\" + day;
    const std::string report_files = root + "\\Zem_Files\\" + day;
    const std::string target = quick_target_;
    last_outcome_ = {};

    if (pt_mode()) Text1.set_Text(root);
    const bool has_workbooks = files_.folder_exists(workbooks);
    const bool has_report_files = files_.folder_exists(report_files);
    if (!has_workbooks && !has_report_files) {
        critical(texts.no_report);
        return;
    }
    Text1.set_Text(root);
    picked_folder = root;
    const double root_mb = to_mb(files_.folder_size(root).value_or(0));
    Label3.set_Caption(std::string(texts.size_prefix) + vb::Format(root_mb, "#0.0") + " M");
    state_.source_size_mb = root_mb;
    state_.dest_root_path = target + "\\" + texts.root_name;

    const std::string first_part = std::string(texts.root_name) + "\\";
    const struct {
        bool present;
        const std::string& source;
        const char* kind;
    } halves[] = {{has_workbooks, workbooks, "Excel_Files"},
                  {has_report_files, report_files, "Zem_Files"}};
    for (const auto& half : halves) {
        if (!half.present) continue;
        if (create_folders({target, first_part, std::string(half.kind) + "\\", day}, 4)) {
            critical("目标文件夹无法创建,请检查磁盘是否写保护");
            return;
        }
        last_outcome_ += run_engine(
            half.source, target + "\\" + texts.root_name + "\\" + half.kind + "\\" + day);
    }
    show_sync_result(last_outcome_, texts.done);
}

}  // namespace zsync
