/*
 * Carries out file and folder operations on paths that host() first maps to the real file system,
 * using POSIX calls or std::filesystem and handing failures back as an empty optional or an
 * error_code. The helpers in detail turn a stat result into a FileInfo, read a folder in one pass
 * and recognise FAT file systems; the variants that work on open folders use them too. Copying a
 * tree recurses through create_folder, the two name listings and copy_file, which passes each file
 * to copy_file_into. No state is kept between calls, so each answer describes the disk only at the
 * moment it was asked.
 */
#include "platform/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/drives.h"
#include "platform/file_io.h"
#include "platform/fs_at.h"
#include "platform/fs_internal.h"
#include "platform/paths.h"
#include "platform/write_all.h"

namespace platform::files {
namespace detail {

// Must run straight after the failed call, since any library call in between may overwrite errno.
std::error_code last_error() {
    return std::error_code(errno, std::generic_category());
}

// Attributes are derived, not stored on disk: ".a" with mode 0444 gives 32 | 1 | 2 = 35. Only the
// owner's write bit counts, whoever is running the program.
FileInfo info_from_stat(std::string name, const struct stat& st) {
    FileInfo info;
    info.name = std::move(name);
    info.size = static_cast<std::uintmax_t>(st.st_size);
    info.last_write = static_cast<std::int64_t>(st.st_mtime);  // whole seconds, rounded down
    info.attributes = kAttrArchive;
    if ((st.st_mode & S_IWUSR) == 0) info.attributes |= kAttrReadOnly;
    if (!info.name.empty() && info.name.front() == '.') info.attributes |= kAttrHidden;
    return info;
}

// Takes ownership of `dir` and closes it once the loop ends. Null is accepted, so callers can pass
// the result of opendir or fdopendir on unchecked and get nullopt.
std::optional<FolderListing> read_listing(DIR* dir) {
    if (dir == nullptr) return std::nullopt;
    FolderListing listing;
    bool failed = false;
    for (;;) {
        // readdir returns null both at the end and on failure, and only a failure sets errno. It
        // is cleared on every round because the fstatat below may have left a value from an entry
        // that was skipped.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            failed = errno != 0;
            break;
        }
        // Points into the buffer of `entry`, which the next readdir may reuse, so the lists below
        // take copies.
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        // A link is what it is, never what it points at: a link to ".." would be a folder
        // without end, a link to another disk a copy of what the report folder does not hold.
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;  // gone meanwhile
        if (S_ISREG(st.st_mode))
            listing.files.push_back(info_from_stat(std::string(name), st));
        else if (S_ISDIR(st.st_mode))
            listing.folders.emplace_back(name);
        else
            listing.others.emplace_back(name);
    }
    ::closedir(dir);
    // A read that broke off midway gives no listing at all; a partial one would look like a folder
    // with fewer entries.
    if (failed) return std::nullopt;
    // std::string compares as unsigned bytes, whatever the locale: "Z" comes before "a".
    std::sort(listing.files.begin(), listing.files.end(),
              [](const FileInfo& a, const FileInfo& b) { return a.name < b.name; });
    std::sort(listing.folders.begin(), listing.folders.end());
    std::sort(listing.others.begin(), listing.others.end());
    return listing;
}

// The magic number settles the kernel's own drivers without reading the mount table. When the
// table cannot be read or does not list the device, the answer is false, which time_step_of turns
// into a step of 1.
bool is_fat_family(long fs_type, dev_t device) {
    constexpr long kMsdosMagic = 0x4d44;
    constexpr long kExfatMagic = 0x2011BAB0;
    if (fs_type == kMsdosMagic || fs_type == kExfatMagic) return true;
    // Other drivers (FAT in user space) are known by the mount table's type of the device.
    const FileRead table = read_regular_file("/proc/self/mountinfo", 16 << 20);
    if (table.outcome != FileRead::Outcome::Read) return false;
    // mountinfo identifies a device as major:minor, so st_dev is split into those two parts for
    // the look-up.
    const auto mount_type = mount_type_of_device(table.bytes, major(device), minor(device));
    return mount_type && time_step_of_mount_type(*mount_type) == 2;
}

int time_step_of(long fs_type, dev_t device) {
    return is_fat_family(fs_type, device) ? 2 : 1;
}

}  // namespace detail

namespace {

namespace stdfs = std::filesystem;

stdfs::path host(std::string_view path) {
    return platform::host_path(path);
}

// Shared by list_files and list_folders; `folders` picks which kind is kept. Unlike read_listing,
// the type tests follow links, so a link to a folder is listed as a folder. An entry whose type
// cannot be read is left out without failing the list.
std::optional<std::vector<std::string>> list_entries(std::string_view folder, bool folders) {
    std::error_code ec;
    stdfs::directory_iterator it(host(folder), ec);
    if (ec) return std::nullopt;
    std::vector<std::string> names;
    for (const stdfs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return std::nullopt;
        std::error_code type_ec;
        const bool wanted = folders ? it->is_directory(type_ec) : it->is_regular_file(type_ec);
        if (wanted && !type_ec) names.push_back(it->path().filename().string());
    }
    // A failed increment also turns the iterator into the end iterator, so the loop stops as if it
    // were finished and the error shows up here.
    if (ec) return std::nullopt;
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

bool file_exists(std::string_view path) {
    std::error_code ec;
    return stdfs::is_regular_file(host(path), ec);
}

bool folder_exists(std::string_view path) {
    std::error_code ec;
    return stdfs::is_directory(host(path), ec);
}

std::error_code create_folder(std::string_view path) {
    const stdfs::path folder = host(path);
    std::error_code ec;
    // The folders about to be made, deepest first.
    std::vector<stdfs::path> missing;
    // For a/b/c where only a exists, this collects a/b/c, then a/b. A relative path ends at an
    // empty parent; a root is its own parent, which the break inside catches.
    for (stdfs::path at = folder; !at.empty() && !stdfs::exists(at, ec); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path()) break;
    }
    stdfs::create_directories(folder, ec);
    if (ec) return ec;
    // is_directory can say no without setting an error, as when the path is a file, so that case
    // needs a code of its own.
    if (!stdfs::is_directory(folder, ec)) {
        return ec ? ec : std::make_error_code(std::errc::not_a_directory);
    }
    // Each new folder's name made durable in its parent, from the top down: a file placed in
    // it later must not vanish with it at a power cut.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // Continuing the example, a is flushed to keep the name b, then a/b to keep c. A bare
        // relative name has no parent path, so the current folder stands in.
        platform::sync_folder(it->has_parent_path() ? it->parent_path() : stdfs::path("."));
    }
    return {};
}

std::error_code make_folder(std::string_view path) {
    const stdfs::path folder = host(path);
    if (::mkdir(folder.c_str(), 0777) == 0) return {};
    // Saved at once because the stat below may change errno.
    const int error = errno;
    struct stat st {};
    if (error != EEXIST) return std::error_code(error, std::generic_category());
    // stat follows links, so a link to a folder also counts as the existing folder.
    if (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
    return std::make_error_code(std::errc::not_a_directory);
}

// Device and inode are taken together because inode numbers are unique only within one file
// system. If another disk is mounted at the same path, the device differs and the ids compare
// unequal.
std::optional<FolderId> folder_id(std::string_view path) {
    FolderId id;
    id.host = host(path);
    struct stat st {};
    if (::stat(id.host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    return id;
}

std::optional<std::vector<std::string>> list_files(std::string_view folder) {
    return list_entries(folder, false);
}

std::optional<std::vector<std::string>> list_folders(std::string_view folder) {
    return list_entries(folder, true);
}

std::optional<FolderListing> list_folder(std::string_view folder) {
    return detail::read_listing(::opendir(host(folder).c_str()));
}

// Follows links: size, time and attributes are the target's, while the name is the one in the
// path. list_folder puts the same link among its others instead.
std::optional<FileInfo> file_info(std::string_view path) {
    const stdfs::path file = host(path);
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return detail::info_from_stat(file.filename().string(), st);
}

std::optional<std::uintmax_t> file_size(std::string_view path) {
    const auto info = file_info(path);
    if (!info) return std::nullopt;
    return info->size;
}

std::optional<std::int64_t> last_write_time(std::string_view path) {
    const auto info = file_info(path);
    if (!info) return std::nullopt;
    return info->last_write;
}

// Links to folders are not descended into, but a link to a file adds its target's size. One
// unreadable size makes the whole result nullopt, so a total is never silently short; an empty
// folder gives 0.
std::optional<std::uintmax_t> folder_size(std::string_view path) {
    std::error_code ec;
    stdfs::recursive_directory_iterator it(host(path), ec);
    if (ec) return std::nullopt;
    std::uintmax_t total = 0;
    for (const stdfs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return std::nullopt;
        std::error_code entry_ec;
        if (it->is_regular_file(entry_ec)) {
            const auto size = it->file_size(entry_ec);
            if (entry_ec) return std::nullopt;
            total += size;
        }
    }
    if (ec) return std::nullopt;
    return total;
}

// The destination's folder must already exist and is opened first; the copy is then made relative
// to that open folder. Any failure to open it is reported as no_such_file_or_directory.
std::error_code copy_file(std::string_view from, std::string_view to) {
    const stdfs::path destination = host(to);
    const auto folder = detail::open_host_folder(destination.parent_path(), std::string(to));
    if (!folder) return std::make_error_code(std::errc::no_such_file_or_directory);
    return copy_file_into(from, *folder, destination.filename().string());
}

// Each level creates its folder before its files, since copy_file does not create one. An error
// returns at once and leaves what was copied so far in place.
std::error_code copy_folder(std::string_view from, std::string_view to) {
    if (!folder_exists(from)) return std::make_error_code(std::errc::no_such_file_or_directory);
    if (auto ec = create_folder(to)) return ec;
    const auto files = list_files(from);
    const auto folders = list_folders(from);
    if (!files || !folders) return std::make_error_code(std::errc::io_error);
    const std::string source(from), destination(to);
    for (const auto& name : *files) {
        if (auto ec = copy_file(source + "\\" + name, destination + "\\" + name)) return ec;
    }
    for (const auto& name : *folders) {
        if (auto ec = copy_folder(source + "\\" + name, destination + "\\" + name)) return ec;
    }
    return {};
}

// "fuseblk.exfat" splits into base "fuseblk" and name "exfat", giving 2; "ext4" has no dot and is
// its own name, giving 1. Lower-casing covers ASCII only, so the locale has no influence.
int time_step_of_mount_type(std::string_view mount_type) {
    const auto lower = [](std::string_view text) {
        std::string out(text);
        for (char& c : out) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return out;
    };
    const std::size_t dot = mount_type.find('.');
    const std::string base = lower(mount_type.substr(0, dot));
    // A user-space mount names its driver after the dot; without one its format is unknown.
    const bool user_space = base == "fuse" || base == "fuseblk";
    if (user_space && dot == std::string_view::npos) return 1;
    const std::string name = user_space ? lower(mount_type.substr(dot + 1)) : base;
    // vfat, msdos, fat, exfat, sdfat, texfat, fusefat, exfat-fuse, ...
    const bool fat_family =
        name.find("fat") != std::string::npos || name == "msdos" || name == "umsdos";
    return fat_family ? 2 : 1;
}

// The first match is enough: further mounts of the same device carry the same file system.
std::optional<std::string> mount_type_of_device(std::string_view mountinfo, unsigned major,
                                                unsigned minor) {
    for (const drives::MountEntry& entry : drives::parse_mountinfo(mountinfo)) {
        if (entry.major == major && entry.minor == minor) return entry.fs_type;
    }
    return std::nullopt;
}

// The magic number comes from statfs and the device from stat, so both must succeed; a path that
// does not exist gets 1.
int time_step_seconds(std::string_view path) {
    const stdfs::path folder = host(path);
    struct statfs info {};
    struct stat st {};
    if (::statfs(folder.c_str(), &info) != 0 || ::stat(folder.c_str(), &st) != 0) return 1;
    return detail::time_step_of(static_cast<long>(info.f_type), st.st_dev);
}

}  // namespace platform::files

namespace platform::files {
namespace {

// Gives the finished temporary file its name unless that name exists: in one step where the
// file system can, else through a second link to it.
int place_without_replacing(const std::string& temp, const std::string& destination) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // These two codes mean the kernel or file system cannot do a rename that refuses to replace.
    // Any other error, EEXIST included, is the final answer.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // link fails with EEXIST when the name is taken, so this route does not replace either. On
    // success the file has two names until the caller unlinks the temporary one.
    if (::link(temp.c_str(), destination.c_str()) == 0) return 0;
    return errno;
}

}  // namespace

// The order matters: the bytes are written and flushed under the temporary name, the file is
// closed, and only then does it get its real name. The unlink runs in every case: after a rename
// it finds nothing, after a link it drops the second name, and after a failure it clears the
// leftover.
std::error_code write_new_file(std::string_view path, std::string_view bytes) {
    const stdfs::path destination = host(path);
    std::string temp;
    // The temporary sits beside the destination because neither rename nor link can cross file
    // systems.
    const int fd = make_temporary_beside(destination, temp);
    if (fd < 0) return detail::last_error();
    std::error_code ec;
    // fchmod sets exactly 0644, without the umask being applied. Flushing before naming prevents a
    // power cut from leaving the final name on a file whose bytes were never stored.
    if (::fchmod(fd, 0644) != 0 || !platform::write_all(fd, bytes) || ::fsync(fd) != 0) {
        ec = detail::last_error();
    }
    // close runs even after a failed write, so the descriptor is not leaked, but its error is kept
    // only if none came earlier.
    if (::close(fd) != 0 && !ec) ec = detail::last_error();
    if (!ec) {
        if (const int error = place_without_replacing(temp, destination.string())) {
            ec = std::error_code(error, std::generic_category());
        }
    }
    ::unlink(temp.c_str());
    // The new name is durable only once its folder is flushed: until then a power cut can take
    // a report that was said to be saved.
    if (!ec)
        platform::sync_folder(destination.has_parent_path() ? destination.parent_path()
                                                            : stdfs::path("."));
    return ec;
}

}  // namespace platform::files
