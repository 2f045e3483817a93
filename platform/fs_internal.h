#pragma once
// What the path-based and the descriptor-based file operations share (platform/fs.cpp,
// platform/fs_at.cpp); no other code includes this.

#include <dirent.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/fs.h"
#include "platform/fs_at.h"

namespace platform::files::detail {

std::error_code last_error();

// A file's details as FileInfo gives them.
FileInfo info_from_stat(std::string name, const struct stat& st);

// Reads an open folder to its end (links are listed, never followed) and closes it.
std::optional<FolderListing> read_listing(DIR* dir);

// Opens a folder by its host path (no link followed in its last name), shown as `shown`.
std::optional<OpenFolder> open_host_folder(const std::filesystem::path& host, std::string shown);

// Whether the file system `fs_type` (statfs's magic) holding device `device` is FAT or exFAT,
// whatever driver mounts it.
bool is_fat_family(long fs_type, dev_t device);

// The time step of the file system `fs_type` (statfs's magic) holding device `device`.
int time_step_of(long fs_type, dev_t device);

}  // namespace platform::files::detail
