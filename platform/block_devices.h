#pragma once
// Block devices as the kernel shows them in sysfs: the whole disks a mounted device lies on, and
// which of those disks are removable.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/drives_kernel_queries.h"

namespace platform::drives {

class BlockDevices {
  public:
    // The sysfs tree under `sys_root` ("/sys"), the device nodes under `dev_root` ("/dev"), what
    // only calls tell asked of `kernel`; a tree that cannot be read holds no device.
    explicit BlockDevices(const std::filesystem::path& sys_root,
                          std::filesystem::path dev_root = "/dev",
                          const KernelQueries& kernel = system_kernel_queries());

    // The whole disks (their sysfs folders) that block device major:minor lies on: a
    // partition's disk; for a mapped or joined device (dm-N, md) the disks beneath it, followed
    // down its slaves/; else the device itself. Each device is looked at once, so a damaged tree
    // whose slaves/ lead in a circle or to one device many times is walked in one pass. Empty
    // for a file system without a block device (major 0) and for a device not in the tree.
    std::vector<std::filesystem::path> disks_of(unsigned major, unsigned minor) const;

    // The whole disks beneath a btrfs file system, whose mount shows an anonymous device (major
    // 0) and may name a device that is not there to be found ("/dev/root", a link under /dev
    // that udev never made): the devices /sys/fs/btrfs/<fsid>/devices lists, the fsid asked of
    // the file system itself through its mount (`mount_point`, mount `mount_id` of the table).
    // Where it cannot be asked: the block device the mount's `source` names ("/dev/sdb2", or a
    // link under /dev such as "/dev/mapper/root") and every other device of the file system that
    // lists it. Empty when neither leads to a device.
    std::vector<std::filesystem::path> disks_of_btrfs(const std::filesystem::path& mount_point,
                                                      unsigned mount_id,
                                                      const std::string& source) const;

    // Whether a whole disk (a folder disks_of gave) is removable: its "removable" flag is 1, it
    // sits on a USB bus, or it is an SD card (the card's type "SD": the kernel's card driver
    // never sets the flag). Never: the board's soldered eMMC (card type "MMC"), a loop device,
    // an optical drive (read-only discs, SCSI type 5).
    bool removable(const std::filesystem::path& disk) const;

    // Whether a whole disk (a folder disks_of gave) is a loop device, a file made a disk.
    bool is_loop(const std::filesystem::path& disk) const;

    // The file that a loop device (a folder disks_of gave) makes a disk of, as the kernel names
    // it; nullopt for any other disk.
    std::optional<std::filesystem::path> backing_file(const std::filesystem::path& disk) const;

    // The file that a loop device (a folder disks_of gave) reads, as the loop device itself
    // tells it (its status, asked through its node under dev_root): the device of the file
    // system that holds it and its inode. nullopt when it cannot be asked (no right to the node)
    // and for any other disk.
    std::optional<FileIdentity> loop_file(const std::filesystem::path& disk) const;

    // The file that `path` leads to now; nullopt when none does.
    std::optional<FileIdentity> file_at(const std::filesystem::path& path) const;

  private:
    // The whole disks beneath a block device (its sysfs folder), as disks_of.
    std::vector<std::filesystem::path> disks_below(std::filesystem::path device) const;

    // The devices of a btrfs file system, by the sysfs folder of one of them (the source's).
    std::vector<std::filesystem::path> btrfs_devices_listing(
        const std::filesystem::path& device) const;

    std::filesystem::path root_;  // canonical; empty when the tree cannot be read
    std::filesystem::path dev_root_;
    const KernelQueries* kernel_;
};

// Whether block device major:minor is a removable disk or lies on one (any disk of disks_of is
// removable), asked of the sysfs tree under `sys_root`.
bool is_removable_block_device(const std::filesystem::path& sys_root, unsigned major,
                               unsigned minor);

}  // namespace platform::drives
