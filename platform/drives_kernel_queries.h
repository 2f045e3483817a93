#pragma once
// What the kernel tells of the disks beneath the system only when a device or a folder is asked,
// never in sysfs: which file a loop device reads (the device and inode of that file), which file
// a path leads to now, and which btrfs file system a mount shows. The disk check asks the
// system's; tests hand it answers of their own.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform::drives {

// A file as stat shows it: the device of the file system that holds it and its inode.
struct FileIdentity {
    unsigned major = 0;
    unsigned minor = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

class KernelQueries {
  public:
    virtual ~KernelQueries() = default;
    // The file that the loop device whose node is `node` reads, as the loop device itself tells
    // it, when the node is block device `dev` ("7:0", as sysfs names the loop device); nullopt
    // when the device cannot be asked (no right to the node) or the node is another device.
    virtual std::optional<FileIdentity> loop_file(const std::filesystem::path& node,
                                                  const std::string& dev) const = 0;
    // The file that `path` leads to now; nullopt when none does.
    virtual std::optional<FileIdentity> file_at(const std::filesystem::path& path) const = 0;
    // The fsid of the btrfs file system ("4a1c9e2e-0d7b-4f7e-9a63-1c2f0e8b5d10", as
    // /sys/fs/btrfs names it) that mount `mount_id` of the mount table shows at `mount_point`;
    // nullopt when that mount is not what the mount point shows now, or it cannot be asked.
    virtual std::optional<std::string> btrfs_fsid(const std::filesystem::path& mount_point,
                                                  unsigned mount_id) const = 0;
};

// The system's answers: the loop device's status through its node, stat, and the file system's
// own information through a folder opened at the mount point.
const KernelQueries& system_kernel_queries();

}  // namespace platform::drives
