#pragma once
// The whole disks beneath folders of the instrument (its "/", its program and report folders),
// followed down through everything that stacks one file system on another: a mapped device to
// the disks beneath it (see BlockDevices::disks_of), an overlay to the disks of its lower, upper
// and work folders, a loop device to the disk that holds the file it reads (as the loop device
// tells it), a btrfs file system (whose mount shows an anonymous device) to the devices it lies
// on (as it tells them). So a live stick whose "/" is an overlay over a disk image on the stick,
// with its changes on another partition of it, is the instrument's own disk and never a removable
// one, and so is a USB disk whose "/" is btrfs.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/block_devices.h"
#include "platform/drives.h"

namespace platform::drives {

// The disks (their sysfs folders) beneath a mounted file system: those of its block device (see
// BlockDevices::disks_of); for btrfs, whose mount shows an anonymous device, those of the devices
// it lies on (see BlockDevices::disks_of_btrfs).
std::vector<std::filesystem::path> disks_of_mount(const MountEntry& entry,
                                                  const BlockDevices& devices);

struct DisksHolding {
    std::set<std::filesystem::path> disks;
    // A disk beneath cannot be told: a loop device that cannot be asked which file it reads (its
    // path alone may lead to another file by now), a file whose file system the table does not
    // show, a btrfs file system whose devices cannot be found. Any disk may then be the one.
    bool unknown_disk = false;
};

// The disks beneath the file systems that hold `folders`, as the mount table `entries` and the
// sysfs tree of `devices` show them. Each folder is looked at once, so a table whose layers lead
// in a circle ends.
DisksHolding disks_holding(const std::vector<std::filesystem::path>& folders,
                           const std::vector<MountEntry>& entries, const BlockDevices& devices);

// The lower, upper and work folders of an overlay, from its super options as the mount table
// shows them (escapes undone); empty for other options.
std::vector<std::filesystem::path> overlay_folders(std::string_view super_options);

}  // namespace platform::drives
