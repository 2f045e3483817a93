#include "platform/block_devices.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

namespace platform::drives {
namespace {

namespace stdfs = std::filesystem;

std::string first_line(const stdfs::path& file) {
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    return text;
}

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

}  // namespace

BlockDevices::BlockDevices(const stdfs::path& sys_root, stdfs::path dev_root,
                           const KernelQueries& kernel)
    : dev_root_(std::move(dev_root)), kernel_(&kernel) {
    std::error_code ec;
    root_ = stdfs::canonical(sys_root, ec);
    if (ec) root_.clear();
}

std::vector<stdfs::path> BlockDevices::disks_of(unsigned major, unsigned minor) const {
    if (major == 0 || root_.empty()) return {};  // no block device behind it (tmpfs, proc)
    std::error_code ec;
    stdfs::path device = stdfs::canonical(
        root_ / "dev" / "block" / (std::to_string(major) + ":" + std::to_string(minor)), ec);
    if (ec) return {};
    return disks_below(std::move(device));
}

namespace {

// The devices (their sysfs folders, within `root`) that a btrfs file system's devices/ folder of
// sysfs links to.
std::vector<stdfs::path> listed_devices(const stdfs::path& folder, const stdfs::path& root) {
    std::vector<stdfs::path> listed;
    std::error_code ec;
    for (stdfs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code link_ec;
        stdfs::path member = stdfs::canonical(it->path(), link_ec);
        if (!link_ec && below(member, root)) listed.push_back(std::move(member));
    }
    return listed;
}

// Whether `text` can be a folder's name of /sys/fs/btrfs.
bool plain_name(const std::string& text) {
    return !text.empty() && text != "." && text != ".." && text.find('/') == std::string::npos;
}

}  // namespace

std::vector<stdfs::path> BlockDevices::btrfs_devices_listing(const stdfs::path& device) const {
    // A file system over several devices shows one of them; sysfs lists them all.
    std::error_code ec;
    for (stdfs::directory_iterator fs(root_ / "fs" / "btrfs", ec), end; !ec && fs != end;
         fs.increment(ec)) {
        std::vector<stdfs::path> listed = listed_devices(fs->path() / "devices", root_);
        if (std::find(listed.begin(), listed.end(), device) != listed.end()) return listed;
    }
    return {device};
}

std::vector<stdfs::path> BlockDevices::disks_of_btrfs(const stdfs::path& mount_point,
                                                      unsigned mount_id,
                                                      const std::string& source) const {
    if (root_.empty()) return {};
    // The file system itself says which it is; sysfs lists its devices.
    std::vector<stdfs::path> members;
    if (const auto fsid = kernel_->btrfs_fsid(mount_point, mount_id); fsid && plain_name(*fsid))
        members = listed_devices(root_ / "fs" / "btrfs" / *fsid / "devices", root_);
    constexpr std::string_view kDev = "/dev/";
    if (members.empty() && source.compare(0, kDev.size(), kDev) == 0) {
        // The kernel's name of the device: a link under /dev ("mapper/root", "disk/by-uuid/...")
        // leads to it.
        std::error_code ec;
        const stdfs::path node = dev_root_ / source.substr(kDev.size());
        stdfs::path name = stdfs::canonical(node, ec).filename();
        if (ec) name = node.filename();
        const stdfs::path device = stdfs::canonical(root_ / "class" / "block" / name, ec);
        if (!ec && below(device, root_)) members = btrfs_devices_listing(device);
    }
    std::vector<stdfs::path> disks;
    for (stdfs::path& member : members) {
        for (stdfs::path& disk : disks_below(std::move(member))) {
            if (std::find(disks.begin(), disks.end(), disk) == disks.end())
                disks.push_back(std::move(disk));
        }
    }
    return disks;
}

std::vector<stdfs::path> BlockDevices::disks_below(stdfs::path device) const {
    std::vector<stdfs::path> disks;
    std::error_code ec;
    std::set<stdfs::path> seen;
    std::vector<stdfs::path> waiting{std::move(device)};
    while (!waiting.empty()) {
        stdfs::path current = std::move(waiting.back());
        waiting.pop_back();
        if (!below(current, root_)) continue;
        // A partition's disk is the folder that holds it.
        if (stdfs::exists(current / "partition", ec)) current = current.parent_path();
        if (!seen.insert(current).second) continue;
        // A mapped or joined device (encryption, LVM, RAID) lies on the devices beneath it.
        bool stacked = false;
        for (stdfs::directory_iterator it(current / "slaves", ec), end; !ec && it != end;
             it.increment(ec)) {
            stacked = true;
            std::error_code link_ec;
            stdfs::path beneath = stdfs::canonical(it->path(), link_ec);
            if (!link_ec) waiting.push_back(std::move(beneath));
        }
        if (!stacked) disks.push_back(std::move(current));
    }
    return disks;
}

bool BlockDevices::is_loop(const stdfs::path& disk) const {
    std::error_code ec;
    return stdfs::exists(disk / "loop", ec);
}

bool BlockDevices::removable(const stdfs::path& disk) const {
    // A file made a disk is the instrument's own, wherever the file lies.
    if (is_loop(disk)) return false;
    // The card or the SCSI device behind the disk says what it is: an optical drive (SCSI type
    // 5) holds read-only discs; a memory card names its kind ("SD" in a slot, "MMC" for the
    // board's own soldered chip).
    const std::string type = first_line(disk / "device" / "type");
    if (type == "5" || type == "MMC") return false;
    if (type == "SD") return true;
    return first_line(disk / "removable") == "1" || on_usb_bus(disk, root_);
}

std::optional<stdfs::path> BlockDevices::backing_file(const stdfs::path& disk) const {
    std::string file = first_line(disk / "loop" / "backing_file");
    // A file removed since it was made a disk is still the one the device reads.
    constexpr std::string_view kDeleted = " (deleted)";
    if (file.size() > kDeleted.size() &&
        file.compare(file.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0)
        file.resize(file.size() - kDeleted.size());
    if (file.empty() || file.front() != '/') return std::nullopt;
    return stdfs::path(file);
}

std::optional<FileIdentity> BlockDevices::loop_file(const stdfs::path& disk) const {
    if (!is_loop(disk)) return std::nullopt;
    return kernel_->loop_file(dev_root_ / disk.filename(), first_line(disk / "dev"));
}

std::optional<FileIdentity> BlockDevices::file_at(const stdfs::path& path) const {
    return kernel_->file_at(path);
}

bool is_removable_block_device(const stdfs::path& sys_root, unsigned major, unsigned minor) {
    const BlockDevices devices(sys_root);
    const std::vector<stdfs::path> disks = devices.disks_of(major, minor);
    return std::any_of(disks.begin(), disks.end(),
                       [&](const stdfs::path& disk) { return devices.removable(disk); });
}

}  // namespace platform::drives
