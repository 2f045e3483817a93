#pragma once
// Removable disks as the program sees them: mounted file systems on removable block devices
// (see platform/block_devices.h), never one of a disk that holds the system or the program's
// own folders, sorted by mount point and given drive letters in that order, so that
// "E:\CT报告" reaches the first of them. The source of the mount table and of the free space
// is one interface: the system's own, or a fake one in the tests.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/block_devices.h"

namespace platform::drives {

// One line of a mount table (/proc/self/mountinfo).
struct MountEntry {
    unsigned id = 0;          // the mount's id in the table
    std::string root;         // the folder of the file system that the mount shows ("/": all)
    std::string mount_point;  // escapes ("\040" for a blank) undone
    std::string fs_type;
    std::string source;  // the mounted device, e.g. "/dev/sdb1"
    // The file system's own options as the table shows them (escapes kept), e.g. an overlay's
    // "rw,lowerdir=...,upperdir=...,workdir=...".
    std::string super_options;
    unsigned major = 0;
    unsigned minor = 0;
};

// A mountinfo field with its octal escapes ("\040" blank, "\011" tab, "\012", "\134") undone.
std::string unescape_mount_field(std::string_view field);

// The lines of a mountinfo text that can be read; a damaged line is left out.
std::vector<MountEntry> parse_mountinfo(std::string_view text);

// Space on the file system that holds a folder, in bytes (the three outputs of the original
// platform's free-space query).
struct DiskSpace {
    std::uint64_t free_to_caller = 0;
    std::uint64_t total = 0;
    std::uint64_t total_free = 0;
};

struct RemovableMount {
    std::filesystem::path mount_point;
    std::string fs_type;
    std::uint64_t device = 0;  // the mounted file system's device (st_dev of its files)
    // The folder of that file system that the mount shows ("/": all of it); the same file
    // system mounted twice shows the same folder at both mount points.
    std::string fs_folder;
    bool operator==(const RemovableMount&) const = default;
};

class DriveSource {
  public:
    virtual ~DriveSource() = default;
    // The removable file systems mounted now, in any order; nullopt when the mount table
    // cannot be read.
    virtual std::optional<std::vector<RemovableMount>> removable_mounts() = 0;
    virtual std::optional<DiskSpace> space(const std::filesystem::path& folder) = 0;
    // Whether the disk's file system is mounted at its mount point now: the mount point has
    // the mount's device and its parent folder another one. A mount point whose disk went holds
    // a folder of the disk below it.
    virtual bool mounted(const RemovableMount& mount) = 0;
};

// The system's: /proc/self/mountinfo, sysfs, the device nodes and statvfs (paths replaceable for
// tests). A file system of a disk that holds "/" or one of the program's own folders (the
// program folder and the folders zemtest.conf gives its drives) is never taken, whatever bus the
// disk sits on: an instrument may boot from a disk on USB (its "/" btrfs, say), or from a live
// stick whose "/" is an overlay over a disk image (see platform/drives_own_disks.h). When the
// disk beneath the system cannot be told (a loop device that cannot be asked which file it
// reads, a btrfs file system whose devices cannot be found), no file system is taken. What only
// calls tell is asked of `kernel` (the system's, or a test's), which outlives the source.
class SystemDriveSource : public DriveSource {
  public:
    explicit SystemDriveSource(std::filesystem::path mountinfo = "/proc/self/mountinfo",
                               std::filesystem::path sys_root = "/sys",
                               std::filesystem::path dev_root = "/dev",
                               const KernelQueries& kernel = system_kernel_queries());
    std::optional<std::vector<RemovableMount>> removable_mounts() override;
    std::optional<DiskSpace> space(const std::filesystem::path& folder) override;
    bool mounted(const RemovableMount& mount) override;

  private:
    std::filesystem::path mountinfo_;
    std::filesystem::path sys_root_;
    std::filesystem::path dev_root_;
    const KernelQueries* kernel_;
};

// The program's source: the system's unless another one was installed.
DriveSource& drive_source();
// Installs a source (nullptr: the system's again) and forgets the letters given out.
void set_drive_source(std::unique_ptr<DriveSource> source);

// A removable disk with its drive letter.
struct RemovableDisk {
    std::string path;  // "E:", the drive as the program names it
    std::filesystem::path mount_point;
    std::string fs_type;
};

// The removable disks now, sorted by mount point, each with a letter: from E on, skipping the
// letters that zemtest.conf names. A file system mounted more than once is one disk, at the
// first of its mount points. The letters are registered with the drive map, so the
// program's paths reach the disks. nullopt (and no change of letters) when the mount table
// cannot be read.
std::optional<std::vector<RemovableDisk>> removable_disks();

// The removable disk whose file system holds the host folder, read from the mount table now
// (the drive letters stay as they are): listed, and mounted at its mount point at this moment.
// nullopt when no such disk holds it.
std::optional<RemovableMount> removable_mount_holding(const std::filesystem::path& folder);

// Space of the file system that holds a Windows-style path; nullopt when it cannot be asked.
std::optional<DiskSpace> disk_space(std::string_view windows_path);

}  // namespace platform::drives
