#pragma once
// The removable-disk lines of the sync window: every removable disk present, with its free
// space, in the order the drives layer gives them (sorted by mount point).

#include <optional>
#include <string>

#include "sync/sync_state.h"

namespace zsync {

// "E: 可移动磁盘,剩余空间: 1234.5 M    " and CR LF.
std::string removable_disk_line(const std::string& drive, double free_mb);

struct DiskScan {
    std::string lines;           // one line per removable disk
    std::string last_line;       // the line of the last disk alone
    std::string last_drive;      // "E:" of the last disk; empty when there is none
    double last_free_mb = 0;     // its free space
    bool table_readable = true;  // false: the mount table could not be read (no disks then)
};

// Scans the removable disks; each free-space query leaves its three figures in `state`.
DiskScan scan_removable_disks(SyncState& state);

// Asks the free space of the file system that holds a Windows-style path, leaving the three
// figures in `state`; the total free space in MB, nullopt when it cannot be asked.
std::optional<double> query_free_mb(SyncState& state, const std::string& path);

}  // namespace zsync
