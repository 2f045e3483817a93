#include "platform/drives_own_disks.h"

#include <algorithm>

#include "platform/drives_mount_holding.h"

namespace platform::drives {
namespace {

namespace stdfs = std::filesystem;

// The options split at their commas (a comma inside a value is escaped, "\054").
std::vector<std::string_view> split_options(std::string_view options) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= options.size()) {
        const std::size_t end = std::min(options.find(',', start), options.size());
        if (end > start) parts.push_back(options.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// A list of lower folders split at the colons that no backslash escapes ("a\:b" is one folder).
std::vector<std::string> split_layers(const std::string& layers) {
    std::vector<std::string> folders{std::string()};
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i] == '\\' && i + 1 < layers.size()) {
            folders.back() += layers[++i];
        } else if (layers[i] == ':') {
            folders.emplace_back();
        } else {
            folders.back() += layers[i];
        }
    }
    return folders;
}

}  // namespace

std::vector<stdfs::path> overlay_folders(std::string_view super_options) {
    std::vector<stdfs::path> folders;
    for (const std::string_view option : split_options(super_options)) {
        const std::size_t equals = option.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view key = option.substr(0, equals);
        const std::string value = unescape_mount_field(option.substr(equals + 1));
        // Layers given one by one ("lowerdir+", "datadir+") are single folders.
        if (key == "lowerdir") {
            for (std::string& layer : split_layers(value)) {
                if (!layer.empty()) folders.emplace_back(std::move(layer));
            }
        } else if (key == "upperdir" || key == "workdir" || key == "lowerdir+" ||
                   key == "datadir+") {
            if (!value.empty()) folders.emplace_back(value);
        }
    }
    return folders;
}

std::vector<stdfs::path> disks_of_mount(const MountEntry& entry, const BlockDevices& devices) {
    if (entry.major != 0) return devices.disks_of(entry.major, entry.minor);
    if (entry.fs_type == "btrfs")
        return devices.disks_of_btrfs(entry.mount_point, entry.id, entry.source);
    return {};  // no block device behind it (tmpfs, proc, an overlay)
}

namespace {

// The walk from the instrument's folders down to the disks beneath them, each folder and each
// mount followed once, so that a table whose layers lead in a circle ends.
class OwnDiskWalk {
  public:
    OwnDiskWalk(const std::vector<MountEntry>& entries, const BlockDevices& devices)
        : entries_(entries), devices_(devices) {}

    void folder(const stdfs::path& path) {
        const stdfs::path place = path.lexically_normal();
        if (place.is_relative() || !seen_.insert(place).second) return;
        if (const MountEntry* holder = holding(place)) mount(*holder);
    }

    DisksHolding found() && { return std::move(found_); }

  private:
    const MountEntry* holding(const stdfs::path& folder) const {
        return mount_holding(entries_, folder, [](const MountEntry& e) { return e.mount_point; });
    }

    void mount(const MountEntry& entry) {
        if (!followed_.insert(&entry).second) return;
        if (entry.fs_type == "overlay") {
            for (const stdfs::path& layer : overlay_folders(entry.super_options)) folder(layer);
        }
        const std::vector<stdfs::path> disks = disks_of_mount(entry, devices_);
        // A btrfs file system lies on devices that only it and sysfs name: where they cannot be
        // found, any disk may be the one.
        if (disks.empty() && entry.fs_type == "btrfs") found_.unknown_disk = true;
        for (const stdfs::path& disk : disks) disk_beneath(disk);
    }

    void disk_beneath(const stdfs::path& disk) {
        if (found_.disks.insert(disk).second) loop_file(disk);
    }

    // A file made a disk lies on the disk that holds the file. The loop device says which file
    // it reads; the path sysfs gives for it is followed only while it leads to that very file,
    // never to another that a mount over its folder, or another disk at the old place, shows
    // there now.
    void loop_file(const stdfs::path& disk) {
        if (!devices_.is_loop(disk)) return;
        const auto file = devices_.loop_file(disk);
        if (!file) {
            found_.unknown_disk = true;
            return;
        }
        if (const auto path = devices_.backing_file(disk);
            path && devices_.file_at(*path) == file) {
            folder(*path);
            return;
        }
        // The path leads elsewhere: the file system that holds the file, by its device.
        const auto mounted = std::find_if(
            entries_.begin(), entries_.end(),
            [&](const MountEntry& e) { return e.major == file->major && e.minor == file->minor; });
        if (mounted != entries_.end()) {
            mount(*mounted);
        } else if (file->major == 0) {
            found_.unknown_disk = true;  // no device of its own, and the table does not show it
        } else {
            for (const stdfs::path& below : devices_.disks_of(file->major, file->minor))
                disk_beneath(below);
        }
    }

    const std::vector<MountEntry>& entries_;
    const BlockDevices& devices_;
    std::set<stdfs::path> seen_;
    std::set<const MountEntry*> followed_;
    DisksHolding found_;
};

}  // namespace

DisksHolding disks_holding(const std::vector<stdfs::path>& folders,
                           const std::vector<MountEntry>& entries, const BlockDevices& devices) {
    OwnDiskWalk walk(entries, devices);
    for (const stdfs::path& folder : folders) walk.folder(folder);
    return std::move(walk).found();
}

}  // namespace platform::drives
