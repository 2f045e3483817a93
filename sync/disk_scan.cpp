#include "sync/disk_scan.h"

#include "platform/drives.h"
#include "vb/format.h"

namespace zsync {

std::string removable_disk_line(const std::string& drive, double free_mb) {
    return drive + " 可移动磁盘,剩余空间: " + vb::Format(free_mb, "#0.0") + " M    \r\n";
}

std::optional<double> query_free_mb(SyncState& state, const std::string& path) {
    const auto space = platform::drives::disk_space(path);
    if (!space) return std::nullopt;
    state.disk_free_to_caller = space->free_to_caller;
    state.disk_total_bytes = space->total;
    state.disk_total_free = space->total_free;
    return to_mb(space->total_free);
}

DiskScan scan_removable_disks(SyncState& state) {
    DiskScan scan;
    const auto disks = platform::drives::removable_disks();
    if (!disks) {
        scan.table_readable = false;
        return scan;
    }
    for (const platform::drives::RemovableDisk& disk : *disks) {
        // A disk whose space cannot be asked (pulled out a moment ago) counts with 0 free.
        const double free_mb = query_free_mb(state, disk.path + "\\").value_or(0);
        scan.last_line = removable_disk_line(disk.path, free_mb);
        scan.lines += scan.last_line;
        scan.last_drive = disk.path;
        scan.last_free_mb = free_mb;
    }
    return scan;
}

}  // namespace zsync
