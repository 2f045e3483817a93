#pragma once
// The profile files as the program reads them: each file's content, kept in memory with the
// identity of the file it came from (device, inode, size, times) and read again only when the
// file changed on disk. A replacement by anyone else is a new file with a new identity, so the
// next read takes it from the disk; the program's own replacement is kept with the identity it
// left, so that a write at every keystroke does not read the file back each time.

#include <cstdint>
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

// The program has just replaced `file` by `bytes` (its document `document`), the replacement's
// modification time set to `modified_ns` before it took the file's name. The next load takes
// that content without reading the file when the file as it then stands can only be that
// replacement: the same size, that very modification time and another change time. Any later
// write gives a file its modification and change time alike, so no later state of the file
// looks the same; a file that fails the test (another write came, a file system that rounds its
// times) is read from the disk.
void note_profile_replaced(const std::filesystem::path& file, std::string bytes,
                           ProfileDocument document, std::int64_t modified_ns);

// How many times a profile file was read from the disk so far, in this process.
std::uint64_t profile_disk_reads();

}  // namespace platform
