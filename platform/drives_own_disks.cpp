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
    if (entry.fs_type == "btrfs") return devices.disks_of_btrfs(entry.source);
    return {};  // no block device behind it (tmpfs, proc, an overlay)
}

namespace {

// The walk from the instrument's folders down to the disks beneath them. `stack` holds the
// mounts on the way from the folder the walk began with to the one it looks at: a file that the
// table places on one of them would lie on a file system made of itself.
class OwnDiskWalk {
  public:
    OwnDiskWalk(const std::vector<MountEntry>& entries, const BlockDevices& devices)
        : entries_(entries), devices_(devices) {}

    void folder(const stdfs::path& path) {
        const stdfs::path place = path.lexically_normal();
        if (place.is_relative() || !seen_.insert(place).second) return;
        const MountEntry* holder = holding(place);
        if (holder == nullptr) return;
        stack_.push_back(holder);
        if (holder->fs_type == "overlay") {
            for (const stdfs::path& layer : overlay_folders(holder->super_options)) folder(layer);
        }
        for (const stdfs::path& disk : disks_of_mount(*holder, devices_)) {
            found_.disks.insert(disk);
            loop_file(disk);
        }
        stack_.pop_back();
    }

    DisksHolding found() && { return std::move(found_); }

  private:
    const MountEntry* holding(const stdfs::path& folder) const {
        return mount_holding(entries_, folder, [](const MountEntry& e) { return e.mount_point; });
    }

    // A file made a disk lies on the disk that holds the file.
    void loop_file(const stdfs::path& disk) {
        if (!devices_.is_loop(disk)) return;
        if (const auto file = devices_.backing_file(disk)) {
            const MountEntry* holder = holding(*file);
            if (holder != nullptr &&
                std::find(stack_.begin(), stack_.end(), holder) == stack_.end()) {
                folder(*file);
                return;
            }
        }
        // The path no longer leads to the file: the loop device says where the file lies.
        const auto device = devices_.backing_device(disk);
        if (!device) {
            found_.unknown_disk = true;
            return;
        }
        const auto mounted =
            std::find_if(entries_.begin(), entries_.end(), [&](const MountEntry& e) {
                return e.major == device->first && e.minor == device->second;
            });
        const std::vector<stdfs::path> disks =
            mounted != entries_.end() ? disks_of_mount(*mounted, devices_)
                                      : devices_.disks_of(device->first, device->second);
        for (const stdfs::path& below : disks) {
            if (found_.disks.insert(below).second) loop_file(below);
        }
    }

    const std::vector<MountEntry>& entries_;
    const BlockDevices& devices_;
    std::set<stdfs::path> seen_;
    std::vector<const MountEntry*> stack_;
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
