#pragma once
// File-system operations on Windows-style paths (mapped through drive_map(), see
// platform/paths.h), as the folder sync and the report code need them. Errors come back as
// values; no exception leaves these functions.

#include <cstdint>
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

// Names (not paths) directly in a folder, sorted by their bytes; nullopt when the folder
// cannot be read.
std::optional<std::vector<std::string>> list_files(std::string_view folder);
std::optional<std::vector<std::string>> list_folders(std::string_view folder);

// One read of a folder: its files with their details and its subfolders (links followed),
// each sorted by the bytes of their names; nullopt when the folder cannot be read.
struct FolderListing {
    std::vector<FileInfo> files;
    std::vector<std::string> folders;
};
std::optional<FolderListing> list_folder(std::string_view folder);

std::optional<FileInfo> file_info(std::string_view path);
std::optional<std::uintmax_t> file_size(std::string_view path);
std::optional<std::int64_t> last_write_time(std::string_view path);

// Total bytes of every file at any depth below the folder.
std::optional<std::uintmax_t> folder_size(std::string_view path);

// Copies one file, replacing an existing destination, and gives the copy the source's
// modification time. The copy is made under a temporary name in the destination folder and
// then renamed, so a failed copy never leaves a partial destination file.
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
// seconds: 2 on FAT file systems (whose times are also local time), else 1.
int time_step_seconds(std::string_view path);

}  // namespace platform::files
