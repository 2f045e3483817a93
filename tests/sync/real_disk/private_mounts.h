#pragma once
// Mounting in the real-disk tests: the program runs in a mount namespace of its own (entered by
// its main, before any thread exists); a test that needs to mount skips, saying why, where
// that was not possible.

#include <filesystem>
#include <optional>
#include <string>

namespace real_disk {

// Why the tests cannot mount here; empty when they can (main says which).
const std::string& mount_problem();
std::string& problem();

// Makes an ext4 image of a few MB at `image` and mounts it at `folder` through a loop device;
// the reason when it cannot (no mkfs.ext4, no loop device).
std::optional<std::string> mount_ext4(const std::filesystem::path& image,
                                      const std::filesystem::path& folder);

// Makes a FAT image of a few MB at `image` and mounts it at `folder` (names in UTF-8); the
// reason when it cannot (no mkfs.vfat, no loop device).
std::optional<std::string> mount_fat(const std::filesystem::path& image,
                                     const std::filesystem::path& folder);

// Makes a FAT image of a few MB at `image` and mounts it at `folder` through the FAT driver in
// user space (fusefat, read-write); the reason when it cannot (no /dev/fuse, no fusefat).
std::optional<std::string> mount_fuse_fat(const std::filesystem::path& image,
                                          const std::filesystem::path& folder);

// Mounts at `folder` a disk that folds letter case by Unicode as exFAT does, in user space
// (tests/sync/fold_disk), empty, with the driver's `options` (see there); the reason when it
// cannot (no /dev/fuse, the driver not built).
std::optional<std::string> mount_fold_disk(const std::filesystem::path& folder,
                                           const std::string& options = {});

// The device ("7:3") of the file system mounted at `folder`.
std::string device_of(const std::filesystem::path& folder);

// Detaches the file system at `folder` at once, as a disk pulled out: the folder stays behind,
// a bare folder of the disk below it; whoever holds the file system open still reaches it.
void pull(const std::filesystem::path& folder);

}  // namespace real_disk
