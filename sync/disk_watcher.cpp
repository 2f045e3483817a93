// SYNC_folder: the removable-disk watcher. While the window is open the mount table is
// checked regularly; every disk that comes or goes rewrites the disk lines and the target and
// sets the sync button again.

#include "platform/runtime.h"
#include "sync/disk_scan.h"
#include "sync/sync_folder.h"

namespace zsync {

void SYNC_folder::hook_window() {
    watcher_ = std::make_unique<platform::drives::DrivePoller>(
        [this](platform::drives::DriveChange change) { device_change(change); });
}

void SYNC_folder::unhook_window() {
    watcher_.reset();
}

void SYNC_folder::device_change(platform::drives::DriveChange change) {
    if (change == platform::drives::DriveChange::kUnreadable) {
        platform::runtime().message_box("无法读取磁盘列表,请重新插入移动磁盘",
                                        platform::MsgButtons::OK, platform::MsgIcon::Critical,
                                        kSyncTitle);
        return;
    }
    const DiskScan scan = scan_removable_disks(state_);
    Label4.set_Caption(scan.lines);
    if (!scan.last_drive.empty()) {
        state_.target_free_mb = scan.last_free_mb;
        Text2.set_Text(scan.last_drive + "\\");
    } else if (change == platform::drives::DriveChange::kRemoval) {
        // The last disk went: no target and no space left to count on.
        Text2.set_Text("");
        Label4.set_Caption("无可移动磁盘可用");
        state_.target_free_mb = 0;
    }
    apply_rule(RulePlace::kWatcher);
}

}  // namespace zsync
