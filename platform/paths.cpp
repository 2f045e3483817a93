#include "platform/paths.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

namespace platform {
namespace {

namespace stdfs = std::filesystem;

// Absolute, lexically normal, without a trailing separator.
stdfs::path clean_folder(const stdfs::path& folder) {
    std::error_code ec;
    stdfs::path absolute = stdfs::absolute(folder, ec);
    if (ec) absolute = folder;
    stdfs::path normal = absolute.lexically_normal();
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path()) {
        normal = normal.parent_path();
    }
    return normal;
}

bool is_drive_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::size_t letter_index(char c) {
    return static_cast<std::size_t>((c >= 'a' ? c - 'a' : c - 'A'));
}

// `host` relative to `folder` when it lies inside it ("." for the folder itself).
std::optional<stdfs::path> inside(const stdfs::path& host, const stdfs::path& folder) {
    const stdfs::path relative = host.lexically_relative(folder);
    if (relative.empty()) return std::nullopt;
    if (*relative.begin() == "..") return std::nullopt;
    return relative;
}

std::string joined_with_backslashes(const stdfs::path& relative) {
    std::string out;
    for (const auto& part : relative) {
        if (part == ".") continue;
        if (!out.empty()) out += '\\';
        out += part.string();
    }
    return out;
}

// Mount points of the removable disks by letter index (empty: none).
std::array<stdfs::path, 26>& mounted_drives() {
    static std::array<stdfs::path, 26> mounts;
    return mounts;
}

std::unique_ptr<DriveMap>& installed_map() {
    static std::unique_ptr<DriveMap> map;
    return map;
}

}  // namespace

stdfs::path program_folder() {
    if (const char* home = std::getenv("ZEMTEST_HOME"); home != nullptr && *home != '\0') {
        return clean_folder(home);
    }
    std::error_code ec;
    const stdfs::path exe = stdfs::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) return clean_folder(exe.parent_path());
    return clean_folder(stdfs::current_path(ec));
}

DriveMap::DriveMap(const stdfs::path& program_folder, const Config& config)
    : program_folder_(clean_folder(program_folder)) {
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        const char letter = static_cast<char>('A' + i);
        if (auto folder = config.drive_folder(letter)) {
            configured_[i] = true;
            drives_[i] = clean_folder(program_folder_ / *folder);  // an absolute folder wins
        } else {
            drives_[i] = program_folder_ / "drives" / std::string(1, letter);
        }
    }
}

const stdfs::path& DriveMap::drive_folder(char letter) const {
    if (!is_drive_letter(letter)) return program_folder_;
    const stdfs::path& mounted = mounted_drives()[letter_index(letter)];
    return mounted.empty() ? drives_[letter_index(letter)] : mounted;
}

bool DriveMap::configured(char letter) const {
    return is_drive_letter(letter) && configured_[letter_index(letter)];
}

void set_mounted_drives(const std::map<char, stdfs::path>& mounts) {
    auto& table = mounted_drives();
    table.fill({});
    for (const auto& [letter, folder] : mounts) {
        if (is_drive_letter(letter)) table[letter_index(letter)] = clean_folder(folder);
    }
}

stdfs::path DriveMap::host_path(std::string_view windows_path) const {
    windows_path = windows_path.substr(0, std::min(windows_path.find('\0'), windows_path.size()));
    stdfs::path base = program_folder_;
    if (windows_path.size() >= 2 && is_drive_letter(windows_path[0]) && windows_path[1] == ':') {
        base = drive_folder(windows_path[0]);
        windows_path.remove_prefix(2);
    }
    std::vector<std::string> names;
    std::size_t pos = 0;
    while (pos <= windows_path.size()) {
        auto end = windows_path.find_first_of("\\/", pos);
        if (end == std::string_view::npos) end = windows_path.size();
        const std::string_view name = windows_path.substr(pos, end - pos);
        if (name == "..") {
            if (!names.empty()) names.pop_back();
        } else if (!name.empty() && name != ".") {
            names.emplace_back(name);
        }
        pos = end + 1;
    }
    for (const auto& name : names) base /= name;
    return base;
}

std::optional<std::string> DriveMap::windows_path(const stdfs::path& host) const {
    const stdfs::path path = clean_folder(host);
    std::optional<std::string> best;
    std::size_t best_depth = 0;
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        const stdfs::path& drive = drive_folder(static_cast<char>('A' + i));
        const auto relative = inside(path, drive);
        if (!relative) continue;
        const auto depth = static_cast<std::size_t>(std::distance(drive.begin(), drive.end()));
        if (best && depth <= best_depth) continue;
        best =
            std::string(1, static_cast<char>('A' + i)) + ":\\" + joined_with_backslashes(*relative);
        best_depth = depth;
    }
    if (best) return best;
    if (const auto relative = inside(path, program_folder_)) {
        const std::string text = joined_with_backslashes(*relative);
        return text.empty() ? "." : text;
    }
    return std::nullopt;
}

const DriveMap& drive_map() {
    auto& map = installed_map();
    if (!map) {
        const stdfs::path folder = program_folder();
        map = std::make_unique<DriveMap>(folder, load_config(folder / kConfigFileName));
    }
    return *map;
}

void set_drive_map(DriveMap map) {
    installed_map() = std::make_unique<DriveMap>(std::move(map));
}

stdfs::path host_path(std::string_view windows_path) {
    return drive_map().host_path(windows_path);
}

}  // namespace platform
