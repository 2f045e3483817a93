#pragma once
// The file-system operations the folder sync needs. The report side is read by Windows-style
// paths; the disk side is written only relative to folders held open on it (see
// platform/fs_at.h), so that a disk pulled out receives nothing and nothing lands elsewhere.
// The program's implementation goes through platform/fs; tests can hand the engine another
// one.

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "platform/fs.h"
#include "platform/fs_at.h"

namespace zsync {

using platform::files::OpenFolder;

class SyncFiles {
  public:
    virtual ~SyncFiles() = default;

    // --- by path ---
    // One read of a folder: files with name, size, time and attributes, subfolders, and what
    // else it holds (links are never followed).
    virtual std::optional<platform::files::FolderListing> list(const std::string& folder) = 0;
    virtual bool folder_exists(const std::string& folder) = 0;
    // Total bytes of every file below the folder; nullopt when it cannot be read.
    virtual std::optional<std::uintmax_t> folder_size(const std::string& folder) = 0;
    // Where the folder is now (host folder, device, inode); nullopt when it is no folder.
    virtual std::optional<platform::files::FolderId> folder_id(const std::string& folder) = 0;
    // Holds the folder open; nullopt when it is no folder (a link to one included).
    virtual std::optional<OpenFolder> open_folder(const std::string& folder) = 0;

    // --- relative to an open folder ---
    // Device and inode of the open folder.
    virtual std::optional<platform::files::FolderId> open_id(const OpenFolder& folder) = 0;
    virtual std::optional<OpenFolder> open_in(const OpenFolder& parent, const std::string& name,
                                              std::error_code& ec) = 0;
    // Makes one folder; an existing folder is no error.
    virtual std::error_code make_in(const OpenFolder& parent, const std::string& name) = 0;
    virtual std::optional<platform::files::FolderListing> list_in(const OpenFolder& folder) = 0;
    // A copy in two steps: write_copy writes the file (by path) into a new temporary of the
    // folder with the source's modification time (`temporary`: its name; a failed write leaves
    // nothing); once the disk holds it (sync_disk), name_copy gives it its name: with `replace`
    // replacing the file of that name, without failing with errc::file_exists where the disk
    // takes the name for an entry it holds (see platform::files::name_copy_in). A copy under its
    // name is always complete.
    virtual std::error_code write_copy(const std::string& from, const OpenFolder& folder,
                                       std::string& temporary) = 0;
    virtual std::error_code name_copy(const OpenFolder& folder, const std::string& temporary,
                                      const std::string& name, bool replace) = 0;
    virtual std::error_code remove_in(const OpenFolder& folder, const std::string& name) = 0;
    // Puts the names given in the folder on its disk where a sync of the whole file system
    // does not reach them (a file system in user space); elsewhere sync_disk does.
    virtual std::error_code flush_names(const OpenFolder& folder) = 0;
    // Puts everything written to the folder's file system on its disk.
    virtual std::error_code sync_disk(const OpenFolder& folder) = 0;
    // Seconds between two times the folder's file system can store (2 on FAT, else 1).
    virtual int time_step_seconds(const OpenFolder& folder) = 0;
    // Whether the folder keeps apart names that differ only in letter case; nullopt when it
    // cannot be told.
    virtual std::optional<bool> keeps_case_apart(const OpenFolder& folder) = 0;
};

class PlatformSyncFiles : public SyncFiles {
  public:
    std::optional<platform::files::FolderListing> list(const std::string& folder) override;
    bool folder_exists(const std::string& folder) override;
    std::optional<std::uintmax_t> folder_size(const std::string& folder) override;
    std::optional<platform::files::FolderId> folder_id(const std::string& folder) override;
    std::optional<OpenFolder> open_folder(const std::string& folder) override;
    std::optional<platform::files::FolderId> open_id(const OpenFolder& folder) override;
    std::optional<OpenFolder> open_in(const OpenFolder& parent, const std::string& name,
                                      std::error_code& ec) override;
    std::error_code make_in(const OpenFolder& parent, const std::string& name) override;
    std::optional<platform::files::FolderListing> list_in(const OpenFolder& folder) override;
    std::error_code write_copy(const std::string& from, const OpenFolder& folder,
                               std::string& temporary) override;
    std::error_code name_copy(const OpenFolder& folder, const std::string& temporary,
                              const std::string& name, bool replace) override;
    std::error_code remove_in(const OpenFolder& folder, const std::string& name) override;
    std::error_code flush_names(const OpenFolder& folder) override;
    std::error_code sync_disk(const OpenFolder& folder) override;
    int time_step_seconds(const OpenFolder& folder) override;
    std::optional<bool> keeps_case_apart(const OpenFolder& folder) override;
};

// The program's file operations.
SyncFiles& platform_sync_files();

}  // namespace zsync
