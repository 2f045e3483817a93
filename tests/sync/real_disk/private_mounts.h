#pragma once
// Mounting in the real-disk tests: the program runs in a mount namespace of its own (entered by
// its main, before any thread exists); a test that needs to mount skips, saying why, where
// that was not possible.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/drives.h"

namespace real_disk {

// Why the tests cannot mount here; empty when they can (main says which).
const std::string& mount_problem();
std::string& problem();

// Mounts a small tmpfs at `folder`; the reason when it cannot.
std::optional<std::string> mount_tmpfs(const std::filesystem::path& folder);

// Makes a FAT image of a few MB at `image` and mounts it at `folder` (names in UTF-8); the
// reason when it cannot (no mkfs.vfat, no loop device).
std::optional<std::string> mount_fat(const std::filesystem::path& image,
                                     const std::filesystem::path& folder);

// Detaches the file system at `folder` at once, as a disk pulled out: the folder stays behind,
// a bare folder of the disk below it; whoever holds the file system open still reaches it.
void pull(const std::filesystem::path& folder);

// The mount table as the program reads it, with every file system mounted below `root` taken
// for a removable disk.
class MountsBelow : public platform::drives::SystemDriveSource {
  public:
    explicit MountsBelow(std::filesystem::path root) : root_(std::move(root)) {}
    std::optional<std::vector<platform::drives::RemovableMount>> removable_mounts() override;

  private:
    std::filesystem::path root_;
};

}  // namespace real_disk
