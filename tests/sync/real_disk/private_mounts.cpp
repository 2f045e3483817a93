#include "tests/sync/real_disk/private_mounts.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/file_io.h"

namespace real_disk {

std::string& problem() {
    static std::string text;
    return text;
}

namespace {

std::string quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

}  // namespace

const std::string& mount_problem() {
    return problem();
}

std::optional<std::string> mount_tmpfs(const std::filesystem::path& folder) {
    if (!problem().empty()) return problem();
    std::filesystem::create_directories(folder);
    if (::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=4m") != 0)
        return std::string("cannot mount a tmpfs: ") + std::strerror(errno);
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
    const std::string mount = "mount -o loop,utf8,shortname=mixed " + quoted(image) + " " +
                              quoted(folder) + " >/dev/null 2>&1";
    if (std::system(mount.c_str()) != 0)
        return std::string("cannot mount a FAT image on a loop device (no vfat in this kernel?)");
    return std::nullopt;
}

void pull(const std::filesystem::path& folder) {
    ::umount2(folder.c_str(), MNT_DETACH);
}

std::optional<std::vector<platform::drives::RemovableMount>> MountsBelow::removable_mounts() {
    const platform::FileRead table = platform::read_regular_file("/proc/self/mountinfo", 16 << 20);
    if (table.outcome != platform::FileRead::Outcome::Read) return std::nullopt;
    std::vector<platform::drives::RemovableMount> mounts;
    for (const auto& entry : platform::drives::parse_mountinfo(table.bytes)) {
        const auto relative = std::filesystem::path(entry.mount_point).lexically_relative(root_);
        if (relative.empty() || *relative.begin() == "..") continue;
        mounts.push_back({entry.mount_point, entry.fs_type,
                          static_cast<std::uint64_t>(makedev(entry.major, entry.minor))});
    }
    return mounts;
}

}  // namespace real_disk

// Enters a mount namespace of its own, with no mount shared back to the system's, then runs
// the tests.
int main(int argc, char** argv) {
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
