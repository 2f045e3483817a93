#include "platform/drives_kernel_queries.h"

#include <fcntl.h>
#include <linux/btrfs.h>
#include <linux/loop.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace platform::drives {
namespace {

std::string dev_text(dev_t device) {
    return std::to_string(major(device)) + ":" + std::to_string(minor(device));
}

FileIdentity identity(dev_t device, std::uint64_t inode) {
    return {static_cast<unsigned>(major(device)), static_cast<unsigned>(minor(device)), inode};
}

// The mount that an open descriptor lies in, by the id the mount table gives it.
std::optional<unsigned> mount_id_of(int fd) {
    std::ifstream info("/proc/self/fdinfo/" + std::to_string(fd));
    std::string key;
    while (info >> key) {
        if (key == "mnt_id:") {
            unsigned id = 0;
            if (info >> id) return id;
            return std::nullopt;
        }
        info.ignore(4096, '\n');
    }
    return std::nullopt;
}

class SystemKernelQueries : public KernelQueries {
  public:
    std::optional<FileIdentity> loop_file(const std::filesystem::path& node,
                                          const std::string& dev) const override {
        const int fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        // The node is that very loop device.
        struct stat st {};
        struct loop_info64 info {};
        const bool same =
            ::fstat(fd, &st) == 0 && S_ISBLK(st.st_mode) && dev_text(st.st_rdev) == dev;
        const int asked = same ? ::ioctl(fd, LOOP_GET_STATUS64, &info) : -1;
        ::close(fd);
        if (asked != 0) return std::nullopt;
        return identity(static_cast<dev_t>(info.lo_device), info.lo_inode);
    }

    std::optional<FileIdentity> file_at(const std::filesystem::path& path) const override {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return std::nullopt;
        return identity(st.st_dev, st.st_ino);
    }

    std::optional<std::string> btrfs_fsid(const std::filesystem::path& mount_point,
                                          unsigned mount_id) const override {
        const int fd = ::open(mount_point.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        // The folder opened lies in the mount the table names, not in one mounted over it since.
        struct btrfs_ioctl_fs_info_args args {};
        const bool asked =
            mount_id_of(fd) == mount_id && ::ioctl(fd, BTRFS_IOC_FS_INFO, &args) == 0;
        ::close(fd);
        if (!asked) return std::nullopt;
        char text[37];
        const unsigned char* u = args.fsid;
        std::snprintf(text, sizeof text,
                      "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", u[0],
                      u[1], u[2], u[3], u[4], u[5], u[6], u[7], u[8], u[9], u[10], u[11], u[12],
                      u[13], u[14], u[15]);
        return std::string(text);
    }
};

}  // namespace

const KernelQueries& system_kernel_queries() {
    static const SystemKernelQueries queries;
    return queries;
}

}  // namespace platform::drives
