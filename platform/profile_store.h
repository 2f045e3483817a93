#pragma once
// The INI files of the profile functions as the program sees them: each file's content, kept
// in memory with the identity of the file it came from (device, inode, size, times) and read
// again only when the file changed on disk, and its replacement.
//
// A replacement writes a temporary file in the file's folder, makes its data durable
// (fdatasync) and only then renames it over the file, so that a power loss at any moment
// leaves the old or the new content, each complete. The folder is synced only when the file
// is new: a rename over an existing file becomes durable with the file system's next commit,
// and until then the old complete file stands.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/profile_document.h"

namespace platform {

struct ProfileContent {
    bool exists = false;
    std::string bytes;
    ProfileDocument document;
};

// The content of `file` (a missing file has an empty one); nullptr when the file exists but
// cannot be read.
std::shared_ptr<const ProfileContent> load_profile(const std::filesystem::path& file);

// Makes `bytes` (parsed: `document`) the content of `file`, keeping an existing file's mode.
// False, leaving the file as it was, when the replacement fails.
bool store_profile(const std::filesystem::path& file, std::string bytes, ProfileDocument document);

}  // namespace platform
