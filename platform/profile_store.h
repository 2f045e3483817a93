#pragma once
// The profile files as the program reads them: each file's content, kept in memory with the
// identity of the file it came from (device, inode, size, times) and read again only when the
// file changed on disk. A replacement (platform/file_io.h) is a new file with a new identity,
// so the next read takes it from the disk.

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
// cannot be read (not a regular file, too large, no permission).
std::shared_ptr<const ProfileContent> load_profile(const std::filesystem::path& file);

}  // namespace platform
