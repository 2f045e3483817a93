#include "platform/drives.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/paths.h"

namespace platform::drives {
namespace {

namespace stdfs = std::filesystem;

constexpr char kFirstRemovableLetter = 'E';

// Undoes the octal escapes of mountinfo fields ("\040" blank, "\011" tab, "\012", "\134").
std::string unescape(std::string_view field) {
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

std::string read_small_file(const stdfs::path& file) {
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    return text;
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
        if (colon == std::string_view::npos ||
            !parse_unsigned(device.substr(0, colon), entry.major) ||
            !parse_unsigned(device.substr(colon + 1), entry.minor))
            continue;
        entry.mount_point = unescape(fields[4]);
        entry.fs_type = unescape(separator[1]);
        entry.source = unescape(separator[2]);
        entries.push_back(std::move(entry));
    }
    return entries;
}

namespace {

// How deep the disks beneath a mapped or joined device are followed (a dm device over a
// partition is two steps).
constexpr int kMaxStack = 8;

// Whether `device` lies below `root` (a link of a damaged tree leading elsewhere is no device).
bool below(const stdfs::path& device, const stdfs::path& root) {
    const stdfs::path relative = device.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

// Whether a whole disk (its sysfs folder) sits on a USB bus: a folder of its path below the
// devices is a USB bus ("usb1", "usb2", ...).
bool on_usb_bus(const stdfs::path& disk, const stdfs::path& sys_root) {
    for (const stdfs::path& part : disk.lexically_relative(sys_root)) {
        const std::string name = part.string();
        if (name.size() > 3 && name.compare(0, 3, "usb") == 0 &&
            std::all_of(name.begin() + 3, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return true;
    }
    return false;
}

// Whether a block device (its sysfs folder) is, or lies on, a removable disk.
bool takes_device(stdfs::path device, const stdfs::path& sys_root, int depth) {
    std::error_code ec;
    if (depth > kMaxStack || !below(device, sys_root)) return false;
    // A partition's disk is the folder that holds it.
    if (stdfs::exists(device / "partition", ec)) device = device.parent_path();
    // A file made a disk is the instrument's own, wherever the file lies.
    if (stdfs::exists(device / "loop", ec)) return false;
    // A mapped or joined device (encryption, LVM, RAID) lies on the disks beneath it.
    const stdfs::path slaves = device / "slaves";
    if (stdfs::is_directory(slaves, ec)) {
        bool any = false;
        bool removable = false;
        for (stdfs::directory_iterator it(slaves, ec), end; !ec && it != end; it.increment(ec)) {
            any = true;
            std::error_code link_ec;
            const stdfs::path beneath = stdfs::canonical(it->path(), link_ec);
            if (!link_ec && takes_device(beneath, sys_root, depth + 1)) removable = true;
        }
        if (any) return removable;
    }
    // The card or the SCSI device behind the disk says what it is: an optical drive (SCSI type
    // 5) holds read-only discs; a memory card names its kind ("SD" in a slot, "MMC" for the
    // board's own soldered chip).
    const std::string type = read_small_file(device / "device" / "type");
    if (type == "5" || type == "MMC") return false;
    if (type == "SD") return true;
    return read_small_file(device / "removable") == "1" || on_usb_bus(device, sys_root);
}

}  // namespace

bool is_removable_block_device(const stdfs::path& sys_root, unsigned major, unsigned minor) {
    if (major == 0) return false;  // no block device behind it (tmpfs, proc, ...)
    std::error_code ec;
    const stdfs::path root = stdfs::canonical(sys_root, ec);
    if (ec) return false;
    const stdfs::path link =
        root / "dev" / "block" / (std::to_string(major) + ":" + std::to_string(minor));
    const stdfs::path device = stdfs::canonical(link, ec);
    if (ec) return false;
    return takes_device(device, root, 0);
}

SystemDriveSource::SystemDriveSource(stdfs::path mountinfo, stdfs::path sys_root)
    : mountinfo_(std::move(mountinfo)), sys_root_(std::move(sys_root)) {}

std::optional<std::vector<RemovableMount>> SystemDriveSource::removable_mounts() {
    std::ifstream in(mountinfo_);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    std::vector<RemovableMount> mounts;
    for (const MountEntry& entry : parse_mountinfo(text.str())) {
        if (is_removable_block_device(sys_root_, entry.major, entry.minor))
            mounts.push_back({entry.mount_point, entry.fs_type,
                              static_cast<std::uint64_t>(makedev(entry.major, entry.minor))});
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
    // The same file system mounted twice is one disk.
    mounts->erase(std::unique(mounts->begin(), mounts->end(),
                              [](const RemovableMount& a, const RemovableMount& b) {
                                  return a.mount_point == b.mount_point;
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
    const stdfs::path place = folder.lexically_normal();
    const RemovableMount* holder = nullptr;
    for (const RemovableMount& mount : *mounts) {
        const stdfs::path relative = place.lexically_relative(mount.mount_point.lexically_normal());
        if (relative.empty() || *relative.begin() == "..") continue;
        // Nested mounts: the deepest holds the folder.
        if (holder == nullptr ||
            mount.mount_point.native().size() > holder->mount_point.native().size())
            holder = &mount;
    }
    if (holder == nullptr || !drive_source().mounted(*holder)) return std::nullopt;
    return *holder;
}

std::optional<DiskSpace> disk_space(std::string_view windows_path) {
    return drive_source().space(platform::host_path(windows_path));
}

}  // namespace platform::drives
