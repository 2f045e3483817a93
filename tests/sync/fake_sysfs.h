#pragma once
// A sysfs tree of the test's own, laid out as the kernel lays out real ones: each disk a folder
// below devices/ on the path of its bus, its partitions folders inside it, mapped devices under
// devices/virtual/block with their slaves/ linking to the partitions beneath, dev/block holding
// a relative link per major:minor and class/block one per device name, and fs/btrfs/<uuid>/devices
// linking to the devices of a btrfs file system. Beside it, the answers that only calls give
// (which file a loop device reads, where a path leads, a btrfs mount's fsid): none but those the
// test gives.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/drives_kernel_queries.h"
#include "tests/support/temp_folder.h"

namespace sync_test {

class FakeKernel : public platform::drives::KernelQueries {
  public:
    using FileIdentity = platform::drives::FileIdentity;
    std::map<std::string, FileIdentity> loops;       // by the loop device's name ("loop0")
    std::map<std::string, FileIdentity> files;       // by path
    std::map<std::string, std::string> btrfs_fsids;  // by mount point

    // Inode `inode` of the file system of device `dev` ("8:17").
    static FileIdentity file(const std::string& dev, std::uint64_t inode) {
        const std::size_t colon = dev.find(':');
        return {static_cast<unsigned>(std::stoul(dev.substr(0, colon))),
                static_cast<unsigned>(std::stoul(dev.substr(colon + 1))), inode};
    }

    std::optional<FileIdentity> loop_file(const std::filesystem::path& node,
                                          const std::string&) const override {
        return found(loops, node.filename().string());
    }
    std::optional<FileIdentity> file_at(const std::filesystem::path& path) const override {
        return found(files, path.string());
    }
    std::optional<std::string> btrfs_fsid(const std::filesystem::path& mount_point,
                                          unsigned) const override {
        return found(btrfs_fsids, mount_point.string());
    }

  private:
    template <class T>
    static std::optional<T> found(const std::map<std::string, T>& answers, const std::string& key) {
        const auto it = answers.find(key);
        if (it == answers.end()) return std::nullopt;
        return it->second;
    }
};

class FakeSysfs {
  public:
    explicit FakeSysfs(std::filesystem::path root) : root_(std::move(root)) {
        std::filesystem::create_directories(root_ / "dev/block");
        std::filesystem::create_directories(root_ / "class/block");
    }
    const std::filesystem::path& root() const { return root_; }
    FakeKernel kernel;

    struct Disk {
        std::string bus_path;  // below devices/, up to the device that holds block/
        std::string name;      // "sdb", "mmcblk0", "nvme0n1"
        std::string dev;       // "8:16"
        std::string removable = "0";
        std::string device_type;  // the device's "type" file ("0", "5", "SD", "MMC"); none if empty
        std::vector<std::pair<std::string, std::string>> partitions;  // name, dev
    };

    // Adds a whole disk with its partitions; the disk's folder.
    std::filesystem::path add_disk(const Disk& disk) {
        const std::filesystem::path device = root_ / "devices" / disk.bus_path;
        const std::filesystem::path folder = device / "block" / disk.name;
        std::filesystem::create_directories(folder);
        test_support::write_bytes(folder / "removable", disk.removable + "\n");
        test_support::write_bytes(folder / "dev", disk.dev + "\n");
        if (!disk.device_type.empty())
            test_support::write_bytes(device / "type", disk.device_type + "\n");
        std::filesystem::create_directory_symlink("../..", folder / "device");
        link_dev(disk.dev, folder);
        for (const auto& [name, dev] : disk.partitions) {
            std::filesystem::create_directories(folder / name);
            test_support::write_bytes(folder / name / "partition", "1\n");
            test_support::write_bytes(folder / name / "dev", dev + "\n");
            link_dev(dev, folder / name);
        }
        return folder;
    }

    // A USB stick at port `port` of USB bus 2 ("2-1"), its flag as given.
    std::filesystem::path add_usb_disk(const std::string& port, const std::string& name,
                                       const std::string& dev, const std::string& removable,
                                       const std::string& partition_dev) {
        return add_disk({"pci0000:00/0000:00:14.0/usb2/" + port + "/" + port + ":1.0/host6/" +
                             "target6:0:0/6:0:0:0",
                         name,
                         dev,
                         removable,
                         "0",
                         {{name + "1", partition_dev}}});
    }

    // The system's disk on USB without the removable flag (sda, 8:0), its partitions sda1 to
    // sda3 (8:1 to 8:3).
    std::filesystem::path add_usb_system_disk() {
        return add_disk({"pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/host0/target0:0:0/0:0:0:0",
                         "sda",
                         "8:0",
                         "0",
                         "0",
                         {{"sda1", "8:1"}, {"sda2", "8:2"}, {"sda3", "8:3"}}});
    }

    // The instrument's NVMe disk (nvme0n1, 259:0) with one partition (259:1).
    std::filesystem::path add_nvme_disk() {
        return add_disk({"pci0000:00/0000:00:1d.0/0000:3d:00.0/nvme/nvme0",
                         "nvme0n1",
                         "259:0",
                         "0",
                         "",
                         {{"nvme0n1p1", "259:1"}}});
    }

    // A mapped device (dm-N) over the block devices (their folders) given; its folder.
    std::filesystem::path add_mapped(const std::string& name, const std::string& dev,
                                     const std::vector<std::filesystem::path>& beneath) {
        const std::filesystem::path folder = root_ / "devices/virtual/block" / name;
        std::filesystem::create_directories(folder / "slaves");
        test_support::write_bytes(folder / "removable", "0\n");
        test_support::write_bytes(folder / "dev", dev + "\n");
        for (const std::filesystem::path& device : beneath)
            add_slave(folder, device.filename().string(), device);
        link_dev(dev, folder);
        return folder;
    }

    // One more link in a mapped device's slaves/ (a damaged tree may hold any).
    static void add_slave(const std::filesystem::path& mapped, const std::string& link_name,
                          const std::filesystem::path& device) {
        std::filesystem::create_directory_symlink(device.lexically_relative(mapped / "slaves"),
                                                  mapped / "slaves" / link_name);
    }

    // A loop device (a file made a disk) reading `backing_file`.
    void add_loop(const std::string& name, const std::string& dev,
                  const std::string& backing_file = "/media/usb/image") {
        const std::filesystem::path folder = root_ / "devices/virtual/block" / name;
        std::filesystem::create_directories(folder / "loop");
        test_support::write_bytes(folder / "loop/backing_file", backing_file + "\n");
        test_support::write_bytes(folder / "removable", "0\n");
        test_support::write_bytes(folder / "dev", dev + "\n");
        link_dev(dev, folder);
    }

    // The loop device `name`, asked, tells that it reads inode `inode` of the file system of
    // device `dev` ("8:17"); `at`, when given, is a path that leads to that file now.
    void loop_reads(const std::string& name, const std::string& dev, std::uint64_t inode,
                    const std::string& at = {}) {
        const FakeKernel::FileIdentity file = FakeKernel::file(dev, inode);
        kernel.loops[name] = file;
        if (!at.empty()) kernel.files[at] = file;
    }

    // A btrfs file system over the block devices (their folders) given.
    void add_btrfs(const std::string& uuid, const std::vector<std::filesystem::path>& devices) {
        const std::filesystem::path folder = root_ / "fs/btrfs" / uuid / "devices";
        std::filesystem::create_directories(folder);
        for (const std::filesystem::path& device : devices) {
            std::filesystem::create_directory_symlink(device.lexically_relative(folder),
                                                      folder / device.filename());
        }
    }

  private:
    void link_dev(const std::string& dev, const std::filesystem::path& folder) {
        std::filesystem::create_directory_symlink(folder.lexically_relative(root_ / "dev/block"),
                                                  root_ / "dev/block" / dev);
        std::filesystem::create_directory_symlink(folder.lexically_relative(root_ / "class/block"),
                                                  root_ / "class/block" / folder.filename());
    }

    std::filesystem::path root_;
};

}  // namespace sync_test
