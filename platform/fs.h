#pragma once
// File-system operations on Windows-style paths (mapped through drive_map(), see
// platform/paths.h), as the folder sync and the report code need them. Errors come back as
// values; no exception leaves these functions.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform::files {

// Attribute bits in the numbering of the original platform.
inline constexpr std::uint32_t kAttrReadOnly = 1;
inline constexpr std::uint32_t kAttrHidden = 2;
inline constexpr std::uint32_t kAttrArchive = 32;

struct FileInfo {
    std::string name;
    std::uintmax_t size = 0;
    std::int64_t last_write = 0;  // whole seconds since 1970-01-01 UTC, rounded down
    // kAttrArchive for every file, kAttrReadOnly when the owner may not write it, kAttrHidden
    // for a name starting with ".".
    std::uint32_t attributes = 0;
};

bool file_exists(std::string_view path);    // a regular file (or a link to one)
bool folder_exists(std::string_view path);  // a folder (or a link to one)

// Creates the folder and any missing parents; an existing folder is no error.
std::error_code create_folder(std::string_view path);

// Makes one folder in a parent that exists (a missing parent is an error, never made); an
// existing folder is no error, a file of that name is errc::not_a_directory.
std::error_code make_folder(std::string_view path);

// Where a folder is now: the host folder the drive map puts it at, and the device and inode it
// has there. nullopt when no folder is there.
struct FolderId {
    std::filesystem::path host;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FolderId&) const = default;
};
std::optional<FolderId> folder_id(std::string_view path);

// Names (not paths) directly in a folder, sorted by their bytes; nullopt when the folder
// cannot be read.
std::optional<std::vector<std::string>> list_files(std::string_view folder);
std::optional<std::vector<std::string>> list_folders(std::string_view folder);

// One read of a folder: its files with their details, its subfolders and whatever else it
// holds (symbolic links, pipes, devices: never followed or opened), each sorted by the bytes of
// their names; nullopt when the folder cannot be read.
struct FolderListing {
    std::vector<FileInfo> files;
    std::vector<std::string> folders;
    std::vector<std::string> others;
};
std::optional<FolderListing> list_folder(std::string_view folder);

std::optional<FileInfo> file_info(std::string_view path);
std::optional<std::uintmax_t> file_size(std::string_view path);
std::optional<std::int64_t> last_write_time(std::string_view path);

// Total bytes of every file at any depth below the folder.
std::optional<std::uintmax_t> folder_size(std::string_view path);

// Copies one file, replacing an existing destination, and gives the copy the source's
// modification time: copy_file_into (platform/fs_at.h) the destination's folder. Permissions
// that the destination cannot hold (FAT, file systems in user space) are no failure. The time
// is set on the copy before the rename and again on its name after it, since some file
// systems reset it when a file is renamed.
std::error_code copy_file(std::string_view from, std::string_view to);

// Copies a folder with everything below it (files as copy_file does), creating folders as
// needed and replacing existing files; stops at the first error.
std::error_code copy_folder(std::string_view from, std::string_view to);

// Creates a new file holding `bytes`, never replacing one: the bytes go to a temporary file in
// the same folder, are flushed to disk, and the file then appears under its name in one step
// (or not at all). An existing file of that name gives errc::file_exists and stays as it is; a
// failed write (full disk, read-only folder) leaves nothing behind.
std::error_code write_new_file(std::string_view path, std::string_view bytes);

// The step of the modification times that the file system holding the path can store, in
// seconds: 2 on FAT and exFAT (whose times are also local time), else 1. They are known by
// the kernel's magic number or by their type in the mount table, whichever driver mounts them
// (see time_step_of_mount_type).
int time_step_seconds(std::string_view path);

// The time step of a file system by its type as the mount table writes it ("vfat", "exfat",
// "fuseblk.exfat", "fuse.fusefat", ...): 2 for the FAT family, kernel or user-space driver,
// else 1. A user-space mount without a subtype ("fuseblk") says nothing of its format: 1.
int time_step_of_mount_type(std::string_view mount_type);

// The type of the mount of device major:minor in a mountinfo text; nullopt when none is listed.
std::optional<std::string> mount_type_of_device(std::string_view mountinfo, unsigned major,
                                                unsigned minor);

}  // namespace platform::files
