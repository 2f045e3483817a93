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
    // The target is fixed now: a disk that comes or goes during the run changes the window's
    // lines, never where the rest of this run goes.
    run_target_.reset();
    if (!Text2.Text().empty())
        run_target_ = SyncTarget::pin_on_removable_disk(files_, Text2.Text());
    if (!run_target_) {
        tell_no_disk();
        return;
    }
    CommandButton3.set_Caption("同步当日报告中... ...");
    lock_for_run();
    Timer3.set_Interval(200);
    Timer3.set_Enabled(true);
}

void SYNC_folder::Timer3_Timer() {
    Timer3.set_Enabled(false);
    sync_today();
    run_target_.reset();
    restore_after_run();
    CommandButton3.set_Caption((pt_mode() ? kPtTexts : kCtTexts).caption_at_rest);
}

SYNC_folder::FolderEntry SYNC_folder::create_folders(const std::vector<std::string>& parts,
                                                     int count) {
    FolderEntry made;
    if (!run_target_ || parts.empty()) {
        made.result = SyncTarget::Entry::kGone;
        return made;
    }
    made.folder = parts[0];
    OpenFolder at = run_target_->folder();
    for (int i = 1; i < count && i < static_cast<int>(parts.size()); ++i) {
        std::string name = parts[static_cast<std::size_t>(i)];
        while (!name.empty() && name.back() == '\\') name.pop_back();
        if (name.empty()) continue;
        SyncTarget::Entered entered = run_target_->enter(at, name);
        if (entered.result != SyncTarget::Entry::kEntered) {
            made.result = entered.result;
            made.ec = entered.ec;
            return made;
        }
        at = std::move(*entered.folder);
        made.folder = with_backslash(made.folder) + entered.name;
    }
    return made;
}

void SYNC_folder::sync_today() {
    const QuickSyncTexts& texts = pt_mode() ? kPtTexts : kCtTexts;
    const std::string root = report_root();
    const std::string day = day_folder_name(platform::runtime().local_now());
    const std::string workbooks = root + "\\Excel_Files\\" + day;
    const std::string report_files = root + "\\Zem_Files\\" + day;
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
    const std::string target = run_target_ ? run_target_->root() : Text2.Text();
    state_.dest_root_path = target + "\\" + texts.root_name;

    const std::string first_part = std::string(texts.root_name) + "\\";
    const struct {
        bool present;
        const std::string& source;
        const char* kind;
    } halves[] = {{has_workbooks, workbooks, "Excel_Files"},
                  {has_report_files, report_files, "Zem_Files"}};
    // One engine for both halves: the leftovers of cut-off copies go from both day folders on
    // the disk before the first half copies anything.
    FolderSyncEngine engine(state_, files_, *progress_);
    if (run_target_) {
        std::vector<std::string> day_folders;
        for (const auto& half : halves) {
            if (half.present)
                day_folders.push_back(with_backslash(target) + first_part + half.kind + "\\" + day);
        }
        engine.clear_leftovers(day_folders, *run_target_);
    }
    for (const auto& half : halves) {
        if (!half.present) continue;
        FolderEntry made;
        if (!last_outcome_.target_gone)
            made = create_folders({target, first_part, std::string(half.kind) + "\\", day}, 4);
        if (last_outcome_.target_gone || made.result == SyncTarget::Entry::kGone) {
            // The disk went: what this half holds is counted as not copied.
            last_outcome_ += run_engine(engine, half.source, {});
            continue;
        }
        if (made.result == SyncTarget::Entry::kTwin) {
            // A folder on the way that the disk takes for another's: the run meets it too, copies
            // nothing into it and counts this half as not copied.
            last_outcome_ += run_engine(
                engine, half.source, with_backslash(target) + first_part + half.kind + "\\" + day);
            continue;
        }
        if (made.result != SyncTarget::Entry::kEntered) {
            critical(made.result == SyncTarget::Entry::kClash ? kTargetClashText
                                                              : target_failure_text(made.ec));
            return;
        }
        // The report root's folder as the disk names it (its letter case may differ).
        state_.dest_root_path = parent_folder(parent_folder(made.folder));
        state_.dest_size_mb = to_mb(files_.folder_size(state_.dest_root_path).value_or(0));
        last_outcome_ += run_engine(engine, half.source, made.folder);
    }
    show_sync_result(last_outcome_, texts.done);
}

}  // namespace zsync
