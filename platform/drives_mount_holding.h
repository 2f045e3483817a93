#pragma once
// Which mount of a mount table holds a folder (shared by the disk list and the look for the
// instrument's own disks).

#include <filesystem>
#include <vector>

namespace platform::drives {

// Of the mounts, the one whose file system holds `folder` (a host path): the deepest mount
// point above it, and of mounts at one place the last, which lies on top; nullptr when none.
template <class Mount, class PointOf>
const Mount* mount_holding(const std::vector<Mount>& mounts, const std::filesystem::path& folder,
                           PointOf point_of) {
    const std::filesystem::path place = folder.lexically_normal();
    const Mount* holder = nullptr;
    std::size_t holder_depth = 0;
    for (const Mount& mount : mounts) {
        const std::filesystem::path point =
            std::filesystem::path(point_of(mount)).lexically_normal();
        const std::filesystem::path relative = place.lexically_relative(point);
        if (relative.empty() || *relative.begin() == "..") continue;
        const std::size_t depth = point.native().size();
        if (holder == nullptr || depth >= holder_depth) {
            holder = &mount;
            holder_depth = depth;
        }
    }
    return holder;
}

}  // namespace platform::drives
