#pragma once
// A sysfs tree of the test's own, laid out as the kernel lays out real ones: each disk a folder
// below devices/ on the path of its bus, its partitions folders inside it, mapped devices under
// devices/virtual/block with their slaves/ linking to the partitions beneath, dev/block holding
// a relative link per major:minor and class/block one per device name, and fs/btrfs/<uuid>/devices
// linking to the devices of a btrfs file system.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace sync_test {

class FakeSysfs {
  public:
    explicit FakeSysfs(std::filesystem::path root) : root_(std::move(root)) {
        std::filesystem::create_directories(root_ / "dev/block");
        std::filesystem::create_directories(root_ / "class/block");
    }
    const std::filesystem::path& root() const { return root_; }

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
        link_dev(dev, folder);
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
