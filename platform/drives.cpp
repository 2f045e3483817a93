#include "platform/drives.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/drives_mount_holding.h"
#include "platform/drives_own_disks.h"
#include "platform/paths.h"

namespace platform::drives {
namespace {

namespace stdfs = std::filesystem;

constexpr char kFirstRemovableLetter = 'E';

}  // namespace

std::string unescape_mount_field(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view digits = field.substr(i + 1, 3);
            if (std::all_of(digits.begin(), digits.end(),
                            [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>(((digits[0] - '0') << 6) | ((digits[1] - '0') << 3) |
                                         (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

namespace {

std::vector<std::string_view> split_blanks(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && line[pos] == ' ') ++pos;
        if (pos >= line.size()) break;
        const std::size_t end = std::min(line.find(' ', pos), line.size());
        fields.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return fields;
}

bool parse_unsigned(std::string_view text, unsigned& value) {
    if (text.empty() || text.size() > 9) return false;
    unsigned v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    value = v;
    return true;
}

std::unique_ptr<DriveSource>& installed_source() {
    static std::unique_ptr<DriveSource> source;
    return source;
}

}  // namespace

std::vector<MountEntry> parse_mountinfo(std::string_view text) {
    std::vector<MountEntry> entries;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::vector<std::string_view> fields = split_blanks(text.substr(pos, end - pos));
        pos = end + 1;
        // id parent major:minor root mount-point options [optional...] - type source options
        const auto separator = std::find(fields.begin(), fields.end(), std::string_view("-"));
        if (fields.size() < 5 || separator == fields.end() || separator - fields.begin() < 6 ||
            fields.end() - separator < 3)
            continue;
        const std::string_view device = fields[2];
        const std::size_t colon = device.find(':');
        MountEntry entry;
        if (!parse_unsigned(fields[0], entry.id) || colon == std::string_view::npos ||
            !parse_unsigned(device.substr(0, colon), entry.major) ||
            !parse_unsigned(device.substr(colon + 1), entry.minor))
            continue;
        entry.root = unescape_mount_field(fields[3]);
        entry.mount_point = unescape_mount_field(fields[4]);
        entry.fs_type = unescape_mount_field(separator[1]);
        entry.source = unescape_mount_field(separator[2]);
        if (fields.end() - separator > 3) entry.super_options = std::string(separator[3]);
        entries.push_back(std::move(entry));
    }
    return entries;
}

namespace {

// The folders whose disks are the instrument's own: the system's root, the program folder and
// the folders that zemtest.conf gives the program's drives.
std::vector<stdfs::path> own_folders() {
    const DriveMap& map = platform::drive_map();
    std::vector<stdfs::path> folders{"/", map.program_folder()};
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (map.configured(letter)) folders.push_back(map.drive_folder(letter));
    }
    for (stdfs::path& folder : folders) {
        std::error_code ec;
        const stdfs::path real = stdfs::weakly_canonical(folder, ec);
        if (!ec) folder = real;
    }
    return folders;
}

}  // namespace

SystemDriveSource::SystemDriveSource(stdfs::path mountinfo, stdfs::path sys_root,
                                     stdfs::path dev_root, const KernelQueries& kernel)
    : mountinfo_(std::move(mountinfo)),
      sys_root_(std::move(sys_root)),
      dev_root_(std::move(dev_root)),
      kernel_(&kernel) {}

std::optional<std::vector<RemovableMount>> SystemDriveSource::removable_mounts() {
    std::ifstream in(mountinfo_);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    const std::vector<MountEntry> entries = parse_mountinfo(text.str());
    const BlockDevices devices(sys_root_, dev_root_, *kernel_);
    const DisksHolding own_disks = disks_holding(own_folders(), entries, devices);
    std::vector<RemovableMount> mounts;
    // The system lies on a disk that cannot be told: none is offered rather than that one.
    if (own_disks.unknown_disk) return mounts;
    for (const MountEntry& entry : entries) {
        // Only a file system with a device of its own is offered: one that shows an anonymous
        // device (btrfs) is followed down only to find the system's disks.
        const std::vector<stdfs::path> disks = devices.disks_of(entry.major, entry.minor);
        const auto own = [&](const stdfs::path& disk) { return own_disks.disks.count(disk) != 0; };
        const auto removable = [&](const stdfs::path& disk) { return devices.removable(disk); };
        if (std::any_of(disks.begin(), disks.end(), own) ||
            std::none_of(disks.begin(), disks.end(), removable))
            continue;
        mounts.push_back({entry.mount_point, entry.fs_type,
                          static_cast<std::uint64_t>(makedev(entry.major, entry.minor)),
                          entry.root});
    }
    return mounts;
}

std::optional<DiskSpace> SystemDriveSource::space(const stdfs::path& folder) {
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0) return std::nullopt;
    const std::uint64_t unit = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
    return DiskSpace{static_cast<std::uint64_t>(info.f_bavail) * unit,
                     static_cast<std::uint64_t>(info.f_blocks) * unit,
                     static_cast<std::uint64_t>(info.f_bfree) * unit};
}

bool SystemDriveSource::mounted(const RemovableMount& mount) {
    struct stat here {};
    struct stat parent {};
    if (::stat(mount.mount_point.c_str(), &here) != 0 ||
        ::stat(mount.mount_point.parent_path().c_str(), &parent) != 0)
        return false;
    return static_cast<std::uint64_t>(here.st_dev) == mount.device && here.st_dev != parent.st_dev;
}

DriveSource& drive_source() {
    auto& source = installed_source();
    if (!source) source = std::make_unique<SystemDriveSource>();
    return *source;
}

void set_drive_source(std::unique_ptr<DriveSource> source) {
    installed_source() = std::move(source);
    platform::set_mounted_drives({});
}

std::optional<std::vector<RemovableDisk>> removable_disks() {
    auto mounts = drive_source().removable_mounts();
    if (!mounts) return std::nullopt;
    std::sort(mounts->begin(), mounts->end(), [](const RemovableMount& a, const RemovableMount& b) {
        return a.mount_point < b.mount_point;
    });
    // The same file system mounted twice is one disk, at the first of its mount points.
    std::set<std::pair<std::uint64_t, std::string>> seen;
    mounts->erase(std::remove_if(mounts->begin(), mounts->end(),
                                 [&](const RemovableMount& mount) {
                                     return !seen.insert({mount.device, mount.fs_folder}).second;
                                 }),
                  mounts->end());
    std::vector<RemovableDisk> disks;
    std::map<char, stdfs::path> letters;
    char letter = kFirstRemovableLetter;
    for (const RemovableMount& mount : *mounts) {
        while (letter <= 'Z' && platform::drive_map().configured(letter)) ++letter;
        if (letter > 'Z') break;  // no letter left for the rest
        disks.push_back({std::string(1, letter) + ":", mount.mount_point, mount.fs_type});
        letters[letter] = mount.mount_point;
        ++letter;
    }
    platform::set_mounted_drives(letters);
    return disks;
}

std::optional<RemovableMount> removable_mount_holding(const stdfs::path& folder) {
    const auto mounts = drive_source().removable_mounts();
    if (!mounts) return std::nullopt;
    const RemovableMount* holder =
        mount_holding(*mounts, folder, [](const RemovableMount& m) { return m.mount_point; });
    if (holder == nullptr || !drive_source().mounted(*holder)) return std::nullopt;
    return *holder;
}

std::optional<DiskSpace> disk_space(std::string_view windows_path) {
    return drive_source().space(platform::host_path(windows_path));
}

}  // namespace platform::drives
