#pragma once
// Where a run writes: below the target folder the operator chose, on the device that folder
// was on when the run started. A disk pulled out in the middle of a run leaves its mount point
// behind (an empty folder of another device) or nothing, and its drive letter falls back to a
// folder of the program; every folder the run reads or writes on the target is checked here
// first, and folders are made one level at a time below the root, so a run never writes
// anywhere else and never makes a folder above the root.

#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>

#include "platform/fs.h"
#include "sync/sync_files.h"

namespace zsync {

// The names of one folder's files and subfolders, found without regard to letter case.
class FolderNames {
  public:
    explicit FolderNames(const platform::files::FolderListing& listing);
    // The folder's own name of a file (subfolder) that matches `name`; nullopt when none does.
    std::optional<std::string> file(const std::string& name) const;
    std::optional<std::string> folder(const std::string& name) const;

  private:
    std::unordered_map<std::string, std::string> files_;
    std::unordered_map<std::string, std::string> folders_;
};

class SyncTarget {
  public:
    // Pins `root` (a Windows-style folder path) where it is now; nullopt when it is no folder.
    static std::optional<SyncTarget> pin(SyncFiles& files, const std::string& root);

    const std::string& root() const { return root_; }
    // Whether the root is still the folder it was: the same host folder (the drive letter may
    // have moved), device and inode.
    bool present() const;
    // Whether `folder` is a folder at or below the root, on the root's device, while the root
    // is present.
    bool holds(const std::string& folder) const;

    enum class Entry { kEntered, kGone, kClash, kFailed };
    struct Entered {
        Entry result = Entry::kFailed;
        std::string name;    // the folder's name as the target holds it (letter case may differ)
        std::error_code ec;  // kFailed: why
    };
    // Opens or makes the folder `name` in `parent`, a folder that the target holds: an existing
    // folder whose name differs only in letter case is that folder; a file of that name is a
    // clash; the target gone (or `parent` no longer on it) is kGone.
    Entered enter(const std::string& parent, const std::string& name) const;

  private:
    SyncTarget(SyncFiles& files, std::string root, platform::files::FolderId id)
        : files_(&files), root_(std::move(root)), id_(std::move(id)) {}

    SyncFiles* files_;
    std::string root_;
    platform::files::FolderId id_;
};

}  // namespace zsync
