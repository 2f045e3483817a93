#pragma once
// What the sync window, the folder sync engine, the quick sync and the disk watcher share:
// one set for the whole program, held by the main window and kept from one opening of the
// sync window to the next.

#include <cstdint>
#include <string>

namespace zsync {

// Which report root the sync window works on; written by the main window before it opens it.
inline constexpr const char* kSyncCt = "sync_ct";
inline constexpr const char* kSyncPt = "sync_pt";

struct SyncState {
    std::string sync_mode;             // kSyncCt or kSyncPt; empty until the first opening
    double source_size_mb = 0;         // size of the chosen report folder; 0: no usable source
    double target_free_mb = 0;         // free space of the target disk; 0: no usable target
    double dest_size_mb = 0;           // size of dest_root_path, as far as the run knows it
    std::string dest_root_path;        // destination folder whose growth measures size progress
    bool progress_by_count = false;    // progress by subfolders reached instead of by size
    std::int64_t subfolder_total = 0;  // subfolders at any depth below the source root
    std::int64_t subfolders_done = 0;  // subfolders reached in this run
    // The last free-space query, in bytes: free to the program, total, total free.
    std::uint64_t disk_free_to_caller = 0;
    std::uint64_t disk_total_bytes = 0;
    std::uint64_t disk_total_free = 0;
};

// Bytes as MB (divided by 1024 twice, in floating point).
inline double to_mb(std::uint64_t bytes) {
    return static_cast<double>(bytes) / 1024.0 / 1024.0;
}

}  // namespace zsync
