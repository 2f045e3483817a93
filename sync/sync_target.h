#pragma once
// Where a run writes: below the target folder the operator chose, held open from the moment
// the run is started. Everything the run makes or copies goes through that open folder and the
// folders opened from it, one level at a time and never through a link, so a disk pulled out
// in the middle of a run receives nothing more and nothing lands anywhere else (not in the
// mount point the disk leaves behind, nor in the program's folder its drive letter falls back
// to). The root's path is looked at only to notice that the disk went, so the run can end.

#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/fs.h"
#include "sync/sync_files.h"

namespace zsync {

// The names of one folder's files, subfolders and other entries, found without regard to
// letter case.
class FolderNames {
  public:
    explicit FolderNames(const platform::files::FolderListing& listing);
    // The folder's own name of a file (subfolder, other entry) that matches `name`; nullopt
    // when none does.
    std::optional<std::string> file(const std::string& name) const;
    std::optional<std::string> folder(const std::string& name) const;
    std::optional<std::string> other(const std::string& name) const;

  private:
    std::unordered_map<std::string, std::string> files_;
    std::unordered_map<std::string, std::string> folders_;
    std::unordered_map<std::string, std::string> others_;
};

class SyncTarget {
  public:
    // Holds `root` (a Windows-style folder path) open where it is now; nullopt when it is no
    // folder.
    static std::optional<SyncTarget> pin(SyncFiles& files, const std::string& root);
    // As pin, and only when the folder lies, at this moment, on the mounted file system of a
    // removable disk that the mount table lists: a disk pulled out a moment ago leaves a bare
    // mount point of the instrument's own disk, which is never a target.
    static std::optional<SyncTarget> pin_on_removable_disk(SyncFiles& files,
                                                           const std::string& root);

    const std::string& root() const { return root_; }
    const OpenFolder& folder() const { return folder_; }
    // Whether the root's path still leads to the folder held open (same host folder, device
    // and inode).
    bool present() const;

    enum class Entry { kEntered, kGone, kClash, kTwin, kFailed };
    struct Entered {
        Entry result = Entry::kFailed;
        std::string name;                  // the folder's name as the target holds it
        std::optional<OpenFolder> folder;  // kEntered: the folder, held open
        std::error_code ec;                // kFailed: why
    };
    // Opens or makes the folder `name` in `parent`, a folder of the target, as the parent's
    // listing shows it: a folder whose name matches (see name_key) is that folder; a file or a
    // link of that name is a clash; an entry the disk finds for a name the listing did not hold
    // is another folder's twin by the disk's own rule (kTwin), never entered; the target gone is
    // kGone.
    Entered enter(const OpenFolder& parent, const std::string& name) const;
    // Opens or makes every level of `path` (the root or a folder below it, Windows-style) from
    // the root down.
    Entered enter_path(const std::string& path) const;
    // Opens every level of `path` as enter_path does, found as enter finds it, but never makes
    // one: nullopt when a level is not there as a folder, or the target is gone.
    std::optional<OpenFolder> find_path(const std::string& path) const;

  private:
    // enter, making a folder that is not there only with `make`.
    Entered step(const OpenFolder& parent, const std::string& name, bool make) const;
    // The names of `path` below the root's; nullopt when the path does not lie below it.
    std::optional<std::vector<std::string>> names_below_root(const std::string& path) const;

    SyncTarget(SyncFiles& files, std::string root, platform::files::FolderId id, OpenFolder folder)
        : files_(&files), root_(std::move(root)), id_(std::move(id)), folder_(std::move(folder)) {}

    SyncFiles* files_;
    std::string root_;
    platform::files::FolderId id_;
    OpenFolder folder_;
};

}  // namespace zsync
