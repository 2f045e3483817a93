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

std::set<stdfs::path> disks_holding(const std::vector<stdfs::path>& folders,
                                    const std::vector<MountEntry>& entries,
                                    const BlockDevices& devices) {
    std::set<stdfs::path> disks;
    std::set<stdfs::path> seen;
    std::vector<stdfs::path> waiting(folders.rbegin(), folders.rend());
    while (!waiting.empty()) {
        const stdfs::path folder = waiting.back().lexically_normal();
        waiting.pop_back();
        if (folder.is_relative() || !seen.insert(folder).second) continue;
        const MountEntry* holder =
            mount_holding(entries, folder, [](const MountEntry& e) { return e.mount_point; });
        if (holder == nullptr) continue;
        if (holder->fs_type == "overlay") {
            for (stdfs::path& layer : overlay_folders(holder->super_options))
                waiting.push_back(std::move(layer));
        }
        for (const stdfs::path& disk : devices.disks_of(holder->major, holder->minor)) {
            disks.insert(disk);
            // A file made a disk lies on the disk that holds the file.
            if (auto file = devices.backing_file(disk)) waiting.push_back(std::move(*file));
        }
    }
    return disks;
}

}  // namespace platform::drives
