/*
 * Mounts small throwaway file systems for the disk tests and runs those tests in a mount namespace
 * of their own. The main function enters the namespace before any test starts and records a
 * failure in one shared text, which every mount function checks first. A mount function returns
 * nothing on success, or the reason that the test then shows as its skip. The commands run through
 * the shell with their output discarded, so only exit codes and device numbers tell how they went.
 */
#include "tests/sync/real_disk/private_mounts.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace real_disk {

// Empty as long as mounting may be tried. Only main writes it, before the tests run.
std::string& problem() {
    static std::string text;
    return text;
}

namespace {

// Keeps spaces and shell characters in a path literal within a command; the path itself must hold
// no single quote.
std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

}  // namespace

const std::string& mount_problem() {
    return problem();
}

// The image is a sparse 8 MB file, and -F lets mkfs work on it although it is no block device.
std::optional<std::string> mount_ext4(const std::filesystem::path& image,
                                      const std::filesystem::path& folder) {
    if (!problem().empty()) return problem();
    if (std::system("command -v mkfs.ext4 >/dev/null 2>&1") != 0)
        return std::string("mkfs.ext4 is not installed (e2fsprogs)");
    std::filesystem::create_directories(folder);
    const std::string make = "truncate -s 8M " + quoted(image) + " && mkfs.ext4 -q -F " +
                             quoted(image) + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return std::string("mkfs.ext4 failed");
    const std::string mount =
        "mount -o loop " + quoted(image) + " " + quoted(folder) + " >/dev/null 2>&1";
    if (std::system(mount.c_str()) != 0)
        return std::string("cannot mount an ext4 image on a loop device");
    return std::nullopt;
}

std::optional<std::string> mount_fat(const std::filesystem::path& image,
                                     const std::filesystem::path& folder) {
    if (!problem().empty()) return problem();
    if (std::system("command -v mkfs.vfat >/dev/null 2>&1") != 0)
        return std::string("mkfs.vfat is not installed (dosfstools)");
    std::filesystem::create_directories(folder);
    const std::string make = "truncate -s 8M " + quoted(image) + " && mkfs.vfat -n ZEM " +
                             quoted(image) + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return std::string("mkfs.vfat failed");
    // With shortname=mixed a name that is not all upper case gets a long name too, so its letter
    // case survives; utf8 does the same for letters beyond ASCII.
    const std::string mount = "mount -o loop,utf8,shortname=mixed " + quoted(image) + " " +
                              quoted(folder) + " >/dev/null 2>&1";
    if (std::system(mount.c_str()) != 0)
        return std::string("cannot mount a FAT image on a loop device (no vfat in this kernel?)");
    return std::nullopt;
}

std::optional<std::string> mount_fuse_fat(const std::filesystem::path& image,
                                          const std::filesystem::path& folder) {
    if (!problem().empty()) return problem();
    if (::access("/dev/fuse", R_OK | W_OK) != 0)
        return std::string("no file systems in user space here (/dev/fuse: ") +
               std::strerror(errno) + ")";
    if (std::system("command -v fusefat >/dev/null 2>&1") != 0)
        return std::string("fusefat is not installed");
    if (std::system("command -v mkfs.vfat >/dev/null 2>&1") != 0)
        return std::string("mkfs.vfat is not installed (dosfstools)");
    std::filesystem::create_directories(folder);
    const std::string make =
        "truncate -s 8M " + quoted(image) + " && mkfs.vfat " + quoted(image) + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) return std::string("mkfs.vfat failed");
    // The driver stays in the background, in this program's mount namespace, until the file
    // system is detached.
    const std::string mount =
        "fusefat -o rw+ " + quoted(image) + " " + quoted(folder) + " >/dev/null 2>&1";
    // An exit code of 0 is not enough: a mounted folder has a device number other than its
    // parent's. If both give "8:1", nothing was mounted there.
    if (std::system(mount.c_str()) != 0 || device_of(folder) == device_of(folder.parent_path()))
        return std::string("fusefat cannot mount a FAT image here");
    return std::nullopt;
}

// The options go to the shell unquoted, so "--fold-sharp-s --no-rename-flags" arrives as two
// arguments and an empty text as none.
std::optional<std::string> mount_fold_disk(const std::filesystem::path& folder,
                                           const std::string& options) {
    if (!problem().empty()) return problem();
    if (::access("/dev/fuse", R_OK | W_OK) != 0)
        return std::string("no file systems in user space here (/dev/fuse: ") +
               std::strerror(errno) + ")";
    std::filesystem::create_directories(folder);
    const std::string mount =
        std::string(ZEM_FOLD_DISK) + " " + options + " " + quoted(folder) + " >/dev/null 2>&1";
    if (std::system(mount.c_str()) != 0 || device_of(folder) == device_of(folder.parent_path()))
        return std::string("the disk that folds case cannot be mounted here");
    return std::nullopt;
}

// A lazy detach works even while files on the disk are open: the path leads to the bare folder at
// once.
void pull(const std::filesystem::path& folder) {
    ::umount2(folder.c_str(), MNT_DETACH);
}

// Gives "major:minor" in decimal, such as "7:0", the form of the names in /sys/dev/block; empty if
// the folder cannot be read.
std::string device_of(const std::filesystem::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return {};
    return std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
}

}  // namespace real_disk

// Enters a mount namespace of its own, with no mount shared back to the system's, then runs
// the tests.
int main(int argc, char** argv) {
    // A new namespace may still pass mounts to the old one, hence the recursive private remount
    // after it. A failure of either does not end the program: the tests run and skip with this
    // text.
    if (::unshare(CLONE_NEWNS) != 0) {
        real_disk::problem() =
            std::string("no mount namespace of its own: ") + std::strerror(errno);
    } else if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        real_disk::problem() =
            std::string("cannot make the mounts private: ") + std::strerror(errno);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
