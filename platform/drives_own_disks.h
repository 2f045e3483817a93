#pragma once
// The whole disks beneath folders of the instrument (its "/", its program and report folders),
// followed down through everything that stacks one file system on another: a mapped device to
// the disks beneath it (see BlockDevices::disks_of), an overlay to the disks of its lower, upper
// and work folders, a loop device to the disk that holds its backing file. So a live stick whose
// "/" is an overlay over a disk image on the stick, with its changes on another partition of it,
// is the instrument's own disk and never a removable one.

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/block_devices.h"
#include "platform/drives.h"

namespace platform::drives {

// The disks (their sysfs folders) beneath the file systems that hold `folders`, as the mount
// table `entries` and the sysfs tree of `devices` show them. Each folder is looked at once, so a
// table whose layers lead in a circle ends.
std::set<std::filesystem::path> disks_holding(const std::vector<std::filesystem::path>& folders,
                                              const std::vector<MountEntry>& entries,
                                              const BlockDevices& devices);

// The lower, upper and work folders of an overlay, from its super options as the mount table
// shows them (escapes undone); empty for other options.
std::vector<std::filesystem::path> overlay_folders(std::string_view super_options);

}  // namespace platform::drives
