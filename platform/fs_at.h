#pragma once
// Folders held open, and the copy to a removable disk done relative to them. Once a folder of
// the disk is open, what is made, copied and renamed in it goes to that folder of that disk
// whatever happens to the path meanwhile: a disk pulled out leaves its mount point behind (a
// bare folder of the instrument's disk), and a path would then lead there. No symbolic link is
// followed on the way: a link where a folder is expected is no folder.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "platform/fs.h"

namespace platform::files {

// An open folder (its descriptor, closed with the last copy) and the name it is shown by.
class OpenFolder {
  public:
    OpenFolder(int fd, std::string shown);
    int fd() const { return *fd_; }
    const std::string& shown() const { return shown_; }  // a Windows-style path, for messages

  private:
    std::shared_ptr<const int> fd_;
    std::string shown_;
};

// Opens the folder at a Windows-style path; nullopt when the last name is no folder (also a
// link to one).
std::optional<OpenFolder> open_folder(std::string_view path);

// Opens the folder `name` directly in `parent` (no link followed); `ec` says why not.
std::optional<OpenFolder> open_folder_in(const OpenFolder& parent, const std::string& name,
                                         std::error_code& ec);

// Makes the folder `name` in `parent`. Any entry the disk takes `name` for is errc::file_exists
// and is left as it is: the caller makes a folder only where its listing held none of that name,
// so an entry found there is another's, which the disk's own rule of letter case (or of the form
// of accented letters) takes for `name`, and never a folder to enter in its place. A folder made
// has its name on the disk (see flush_names_in) before this returns; when that flush fails the
// folder is removed again, so that the next run makes it anew and flushes it.
std::error_code make_folder_in(const OpenFolder& parent, const std::string& name);

// One read of the open folder (as list_folder).
std::optional<FolderListing> list_folder(const OpenFolder& folder);

// Where the open folder is: its device and inode (host left empty).
std::optional<FolderId> folder_id(const OpenFolder& folder);

// Copies the regular file at a Windows-style path into `folder` as `name`, replacing a file of
// that name, with the source's modification time. The bytes go to a short hidden temporary
// name (see is_copy_temporary) and reach the disk before the copy takes its name, so a copy
// under its name is always complete. A source that is no regular file (a pipe, a device, a
// link) is refused without waiting on it: errc::operation_not_supported.
std::error_code copy_file_into(std::string_view from, const OpenFolder& folder,
                               const std::string& name);

// The two halves of copy_file_into, for many copies at the disk's own pace: write every copy's
// temporary, put them on the disk at once (sync_file_system), then name them all.
// write_copy_in writes the regular file at a Windows-style path into a new temporary of
// `folder` with the source's permissions and times (`temporary`: its name); a failed write
// leaves nothing. Where a sync of the whole file system does not reach the disk, the
// temporary's bytes are put on it here, file by file.
std::error_code write_copy_in(std::string_view from, const OpenFolder& folder,
                              std::string& temporary);
// Gives a temporary of `folder` whose bytes are on the disk the name `name`; the name keeps the
// temporary's modification time. With `replace` a file of that very name is replaced; without,
// any entry the disk takes `name` for (by its own rule of letter case, which may fold more than
// the program foresaw) makes the copy fail with errc::file_exists and nothing is replaced. Where
// the disk cannot be asked not to replace (its driver answers EINVAL), the name is looked up
// first and the rename follows only when the disk knows no such name: only a writer racing in
// between could be replaced, and nothing else writes to the disk during a run.
std::error_code name_copy_in(const OpenFolder& folder, const std::string& temporary,
                             const std::string& name, bool replace);

// Whether a sync of the whole file system holding the folder puts its files' bytes on the disk:
// not on a file system in user space, whose driver sees only each file's own flush.
bool file_system_sync_reaches_disk(const OpenFolder& folder);

// Whether `name` is a temporary that the copies make (left behind only when a copy was cut
// off, and then safe to remove): a marker that no report name carries, and nothing else.
bool is_copy_temporary(const std::string& name);

// Whether the folder keeps apart names that differ only in letter case. FAT and exFAT never do,
// whatever driver mounts them; elsewhere the disk is asked (some file systems decide it folder
// by folder): a temporary is made, then another one under its name in the other case, which
// only a disk that keeps the two names apart can make; both are removed again. Never told by
// inode numbers: a driver in user space may give one file a new number for every name it is
// looked up by. nullopt when it cannot be told (nothing can be made there).
std::optional<bool> keeps_case_apart(const OpenFolder& folder);

// Removes the file `name` from `folder`.
std::error_code remove_file_in(const OpenFolder& folder, const std::string& name);

// Puts the names made, replaced or removed in the folder on its disk where a sync of the whole
// file system does not reach it (a file system in user space: the folder itself is flushed);
// elsewhere this does nothing, and sync_file_system puts them there.
std::error_code flush_names_in(const OpenFolder& folder);

// Writes everything the file system holding the folder has not yet put on its disk.
std::error_code sync_file_system(const OpenFolder& folder);

// The time step (see time_step_seconds) of the file system holding the open folder.
int time_step_seconds(const OpenFolder& folder);

}  // namespace platform::files
