#pragma once
// The file-system operations the folder sync needs, on Windows-style paths. The program's
// implementation goes through platform/fs; tests can hand the engine another one.

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "platform/fs.h"

namespace zsync {

class SyncFiles {
  public:
    virtual ~SyncFiles() = default;
    // One read of a folder: files with name, size, time and attributes, and subfolders.
    virtual std::optional<platform::files::FolderListing> list(const std::string& folder) = 0;
    virtual bool folder_exists(const std::string& folder) = 0;
    // Total bytes of every file below the folder; nullopt when it cannot be read.
    virtual std::optional<std::uintmax_t> folder_size(const std::string& folder) = 0;
    // Makes one folder in a parent that exists; never makes the parent.
    virtual std::error_code create_folder(const std::string& folder) = 0;
    // Where the folder is now (host folder, device, inode); nullopt when it is no folder.
    virtual std::optional<platform::files::FolderId> folder_id(const std::string& folder) = 0;
    // Copies one file keeping its modification time; a failed copy leaves no destination file
    // behind that could pass for a complete one.
    virtual std::error_code copy_file(const std::string& from, const std::string& to) = 0;
    // Seconds between two times the folder's file system can store (2 on FAT, else 1).
    virtual int time_step_seconds(const std::string& folder) = 0;
};

class PlatformSyncFiles : public SyncFiles {
  public:
    std::optional<platform::files::FolderListing> list(const std::string& folder) override {
        return platform::files::list_folder(folder);
    }
    bool folder_exists(const std::string& folder) override {
        return platform::files::folder_exists(folder);
    }
    std::optional<std::uintmax_t> folder_size(const std::string& folder) override {
        return platform::files::folder_size(folder);
    }
    std::error_code create_folder(const std::string& folder) override {
        return platform::files::make_folder(folder);
    }
    std::optional<platform::files::FolderId> folder_id(const std::string& folder) override {
        return platform::files::folder_id(folder);
    }
    std::error_code copy_file(const std::string& from, const std::string& to) override {
        return platform::files::copy_file(from, to);
    }
    int time_step_seconds(const std::string& folder) override {
        return platform::files::time_step_seconds(folder);
    }
};

// The program's file operations.
SyncFiles& platform_sync_files();

}  // namespace zsync
