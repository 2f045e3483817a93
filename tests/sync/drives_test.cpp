// Removable disks from the mount table and sysfs, their letters, and the poller that notices
// them come and go.

#include "platform/drives.h"

#include <gtest/gtest.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "platform/config.h"
#include "platform/drives_own_disks.h"
#include "platform/drives_poller.h"
#include "platform/paths.h"
#include "tests/support/test_runtime.h"
#include "tests/sync/fake_sysfs.h"
#include "tests/sync/sync_fixtures.h"

namespace {

using namespace sync_test;
using platform::drives::DriveChange;

// The program's drive map for a test's life (the one before comes back afterwards).
class ScopedDriveMap {
  public:
    explicit ScopedDriveMap(platform::DriveMap map) { platform::set_drive_map(std::move(map)); }
    ~ScopedDriveMap() { platform::set_drive_map(before_); }

  private:
    platform::DriveMap before_ = platform::drive_map();
};

// The device nodes of a test's sysfs tree: none but what the test puts there, so that no loop
// device of the machine is asked.
fs::path nodes_of(const fs::path& sys) {
    return sys / "nodes";
}

// The removable disks with their letters, as the program lists them from a mount table and a
// sysfs tree of the test's own (the mount table at <sys>/mountinfo).
std::optional<std::vector<platform::drives::RemovableDisk>> listed_disks(const FakeSysfs& tree) {
    const fs::path& sys = tree.root();
    platform::drives::set_drive_source(std::make_unique<platform::drives::SystemDriveSource>(
        sys / "mountinfo", sys, nodes_of(sys), tree.kernel));
    auto disks = platform::drives::removable_disks();
    platform::drives::set_drive_source(nullptr);
    return disks;
}

// The mount points of the removable disks that the system's source finds in a mount table and a
// sysfs tree of the test's own; nullopt when the table cannot be read.
std::optional<std::vector<std::string>> removable_mount_points(const FakeSysfs& tree,
                                                               const std::string& mountinfo) {
    const fs::path& sys = tree.root();
    test_support::write_bytes(sys / "mountinfo", mountinfo);
    const auto mounts =
        platform::drives::SystemDriveSource(sys / "mountinfo", sys, nodes_of(sys), tree.kernel)
            .removable_mounts();
    if (!mounts) return std::nullopt;
    std::vector<std::string> points;
    for (const auto& mount : *mounts) points.push_back(mount.mount_point.string());
    return points;
}

// A mount table, the stick's line left out.
struct MountTableCase {
    const char* what;
    std::string mountinfo;
};

// With each table and the stick's line, the stick at /media/zem/STICK is the only removable disk;
// the sync window and the quick sync see it alone.
void expect_stick_alone(const FakeSysfs& tree, const std::vector<MountTableCase>& cases,
                        const std::string& stick) {
    const fs::path& sys = tree.root();
    for (const auto& c : cases) {
        EXPECT_EQ(removable_mount_points(tree, c.mountinfo + stick),
                  std::vector<std::string>{"/media/zem/STICK"})
            << c.what;
    }
    if (cases.empty()) return;
    test_support::write_bytes(sys / "mountinfo", cases[0].mountinfo + stick);
    const auto disks = listed_disks(tree);
    ASSERT_TRUE(disks);
    ASSERT_EQ(disks->size(), 1u);
    EXPECT_EQ(disks->back().mount_point, "/media/zem/STICK");
}

TEST(MountTable, ReadsMountPointsTypesAndDevices) {
    const std::string text =
        "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
        "90 27 8:17 / /media/usb\\040stick rw,nosuid shared:45 - vfat /dev/sdb1 rw,fmask=0022\n"
        "91 27 0:45 / /run/user tmpfs rw - tmpfs tmpfs rw\n"
        "damaged line without separator\n"
        "92 27 x:1 / /bad rw - ext4 /dev/sdc rw\n"
        "93 27 8:32 /sub\\040folder /media/b rw master:1 unbindable - exfat /dev/sdc rw\n";
    const auto entries = platform::drives::parse_mountinfo(text);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1].mount_point, "/media/usb stick");
    EXPECT_EQ(entries[1].root, "/");
    EXPECT_EQ(entries[3].root, "/sub folder");
    EXPECT_EQ(entries[1].fs_type, "vfat");
    EXPECT_EQ(entries[1].source, "/dev/sdb1");
    EXPECT_EQ(entries[1].major, 8u);
    EXPECT_EQ(entries[1].minor, 17u);
    EXPECT_EQ(entries[2].major, 0u);
    EXPECT_EQ(entries[3].mount_point, "/media/b");
    EXPECT_EQ(entries[3].fs_type, "exfat");
    EXPECT_TRUE(platform::drives::parse_mountinfo("").empty());
}

// Every kind of disk an instrument meets, in a sysfs tree laid out as the kernel's.
TEST(MountTable, EveryRealRemovableDiskIsTakenAndNothingElse) {
    test_support::TempFolder sys;
    FakeSysfs tree(sys.path());
    // Removable: a USB stick, a USB disk without the flag, an SD card in the built-in slot (the
    // card driver never sets the flag), an unlocked encrypted stick (dm over a USB partition),
    // an SD card reader on a board's internal bus that flags its media.
    tree.add_usb_disk("2-1", "sdb", "8:16", "1", "8:17");
    tree.add_usb_disk("2-2", "sdc", "8:32", "0", "8:33");
    tree.add_disk({"platform/fe320000.mmc/mmc_host/mmc1/mmc1:aaaa",
                   "mmcblk1",
                   "179:32",
                   "0",
                   "SD",
                   {{"mmcblk1p1", "179:33"}}});
    const auto stick = tree.add_usb_disk("2-3", "sdd", "8:48", "1", "8:49");
    tree.add_mapped("dm-0", "253:0", {stick / "sdd1"});
    tree.add_disk({"pci0000:00/0000:00:17.0/ata2/host1/target1:0:0/1:0:0:0",
                   "sde",
                   "8:64",
                   "1",
                   "0",
                   {{"sde1", "8:65"}}});
    // Not removable: the board's soldered eMMC, a SATA disk, an NVMe disk, a loop device, dm over
    // the internal disk, an optical drive on USB (read-only discs), an eMMC boot area.
    tree.add_disk({"platform/fe330000.mmc/mmc_host/mmc0/mmc0:0001",
                   "mmcblk0",
                   "179:0",
                   "0",
                   "MMC",
                   {{"mmcblk0p2", "179:2"}}});
    const auto sata = tree.add_disk({"pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0",
                                     "sda",
                                     "8:0",
                                     "0",
                                     "0",
                                     {{"sda2", "8:2"}, {"sda3", "8:3"}}});
    tree.add_nvme_disk();
    tree.add_loop("loop0", "7:0");
    tree.add_mapped("dm-1", "253:1", {sata / "sda3"});
    tree.add_disk({"pci0000:00/0000:00:14.0/usb2/2-4/2-4:1.0/host7/target7:0:0/7:0:0:0",
                   "sr0",
                   "11:0",
                   "1",
                   "5",
                   {}});

    const struct {
        const char* what;
        unsigned major, minor;
        bool removable;
    } cases[] = {
        {"USB stick, partition", 8, 17, true},
        {"USB stick, whole disk", 8, 16, true},
        {"USB disk without the flag", 8, 33, true},
        {"SD card", 179, 33, true},
        {"dm over a USB partition", 253, 0, true},
        {"flagged card reader on SATA", 8, 65, true},
        {"soldered eMMC", 179, 2, false},
        {"SATA disk", 8, 2, false},
        {"NVMe disk", 259, 1, false},
        {"loop device", 7, 0, false},
        {"dm over the internal disk", 253, 1, false},
        {"optical drive", 11, 0, false},
        {"tmpfs", 0, 45, false},
        {"not in the tree", 9, 9, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::drives::is_removable_block_device(sys.path(), c.major, c.minor),
                  c.removable)
            << c.what;
    }

    // The system source reads the mount table and this tree.
    test_support::write_bytes(sys / "mountinfo",
                              "1 0 8:2 / / rw - ext4 /dev/sda2 rw\n"
                              "2 1 179:2 / /data rw - ext4 /dev/mmcblk0p2 rw\n"
                              "3 1 259:1 / /srv rw - ext4 /dev/nvme0n1p1 rw\n"
                              "4 1 7:0 / /snap/x ro - squashfs /dev/loop0 ro\n"
                              "5 1 253:1 / /home rw - ext4 /dev/mapper/home rw\n"
                              "6 1 0:45 / /tmp rw - tmpfs tmpfs rw\n"
                              "7 1 11:0 / /media/cd ro - iso9660 /dev/sr0 ro\n"
                              "8 1 8:17 / /media/u/STICK rw - vfat /dev/sdb1 rw\n"
                              "9 1 8:33 / /mnt/usb rw - exfat /dev/sdc1 rw\n"
                              "10 1 179:33 / /media/u/SD\\040卡 rw - vfat /dev/mmcblk1p1 rw\n"
                              "11 1 253:0 / /media/u/LUKS rw - ext4 /dev/mapper/luks rw\n");
    platform::drives::SystemDriveSource source(sys / "mountinfo", sys.path());
    const auto mounts = source.removable_mounts();
    ASSERT_TRUE(mounts);
    std::vector<std::string> points;
    for (const auto& mount : *mounts) points.push_back(mount.mount_point.string());
    EXPECT_EQ(points, (std::vector<std::string>{"/media/u/STICK", "/mnt/usb", "/media/u/SD 卡",
                                                "/media/u/LUKS"}));
    EXPECT_EQ(mounts->front().device, static_cast<std::uint64_t>(makedev(8, 17)));
    EXPECT_FALSE(
        platform::drives::SystemDriveSource(sys / "absent", sys.path()).removable_mounts());
    EXPECT_TRUE(source.space(sys.path()));
}

// An instrument that boots from a disk on USB without the removable flag (a disk-on-module, an
// SSD): no file system of the disk that holds the system, the program or its report folders is
// ever a removable disk, so nothing is synced onto the instrument itself; a stick beside it is.
TEST(MountTable, TheDisksOfTheSystemAndOfTheProgramAreNeverTaken) {
    test_support::TempFolder sys;
    FakeSysfs tree(sys.path());
    const auto system_disk = tree.add_usb_system_disk();
    tree.add_mapped("dm-0", "253:0", {system_disk / "sda3"});  // an encrypted system
    tree.add_usb_disk("2-1", "sdb", "8:16", "1", "8:17");      // the stick
    tree.add_usb_disk("2-2", "sdc", "8:32", "0", "8:33");      // a USB disk for the program
    tree.add_usb_disk("2-3", "sdd", "8:48", "1", "8:49");      // a USB disk for the reports
    tree.add_nvme_disk();
    platform::Config config;
    config.drive_folders['D'] = "/data/reports";
    const ScopedDriveMap program(platform::DriveMap("/opt/zemtest", config));

    const std::string stick = "9 1 8:17 / /media/zem/STICK rw - vfat /dev/sdb1 rw\n";
    const std::vector<MountTableCase> cases = {
        {"the system on a USB disk, with /var",
         "1 0 8:1 / / rw - ext4 /dev/sda1 rw\n"
         "2 1 8:2 / /var rw - ext4 /dev/sda2 rw\n"},
        {"an encrypted system on a USB disk, with /boot",
         "1 0 253:0 / / rw - ext4 /dev/mapper/root rw\n"
         "2 1 8:1 / /boot rw - vfat /dev/sda1 rw\n"},
        {"the program folder on a USB disk",
         "1 0 259:1 / / rw - ext4 /dev/nvme0n1p1 rw\n"
         "2 1 8:33 / /opt rw - ext4 /dev/sdc1 rw\n"},
        {"the reports (drive D:) on a flagged USB disk",
         "1 0 259:1 / / rw - ext4 /dev/nvme0n1p1 rw\n"
         "2 1 8:49 / /data rw - vfat /dev/sdd1 rw\n"},
    };
    expect_stick_alone(tree, cases, stick);
}

// "/" stacked on other file systems: an overlay (its lower, upper and work folders in the
// table's super options) and a loop device (its backing file in sysfs), as a live stick and an
// image booted from a stick lay them out. The disks beneath are the system's own; the other
// stick is the only one listed.
TEST(MountTable, TheDisksBeneathAnOverlayOrALoopRootAreTheSystems) {
    test_support::TempFolder sys;
    FakeSysfs tree(sys.path());
    tree.add_disk({"pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/host0/target0:0:0/0:0:0:0",
                   "sdb",
                   "8:16",
                   "1",
                   "0",
                   {{"sdb1", "8:17"}, {"sdb2", "8:18"}}});  // the boot stick
    tree.add_usb_disk("2-1", "sdc", "8:32", "1", "8:33");   // the reports' stick
    tree.add_usb_disk("2-2", "sdd", "8:48", "0", "8:49");   // a USB disk
    tree.add_loop("loop0", "7:0", "/run/live/medium/live/filesystem.squashfs");
    tree.add_loop("loop1", "7:1", "/run/initramfs/live/LiveOS/rootfs.img (deleted)");
    // Asked, each tells the file it reads on the boot stick: loop0's where its path leads, loop1's
    // removed since.
    tree.loop_reads("loop0", "8:17", 12, "/run/live/medium/live/filesystem.squashfs");
    tree.loop_reads("loop1", "8:17", 13);
    tree.add_nvme_disk();
    const ScopedDriveMap program(platform::DriveMap("/opt/zemtest", platform::Config{}));

    const std::string stick = "40 1 8:33 / /media/zem/STICK rw - vfat /dev/sdc1 rw\n";
    const std::vector<MountTableCase> cases = {
        {"a live stick: the image on the stick through loop0, the changes on its second "
         "partition",
         "1 0 0:25 / / rw,noatime - overlay overlay rw,lowerdir=/run/live/rootfs/"
         "filesystem.squashfs/,upperdir=/run/live/persistence/sdb2/rw,workdir=/run/live/"
         "persistence/sdb2/work,uuid=on\n"
         "21 1 8:17 / /run/live/medium ro,noatime - vfat /dev/sdb1 ro\n"
         "22 1 7:0 / /run/live/rootfs/filesystem.squashfs ro,noatime - squashfs /dev/loop0 ro\n"
         "23 1 8:18 / /run/live/persistence/sdb2 rw,noatime - ext4 /dev/sdb2 rw\n"},
        {"a live stick without changes kept: the layers given one by one",
         "1 0 0:25 / / rw - overlay overlay rw,lowerdir+=/run/live/rootfs/filesystem.squashfs,"
         "upperdir=/run/live/overlay/rw,workdir=/run/live/overlay/work\n"
         "20 1 0:30 / /run rw - tmpfs tmpfs rw\n"
         "21 20 8:17 / /run/live/medium ro - vfat /dev/sdb1 ro\n"
         "22 20 7:0 / /run/live/rootfs/filesystem.squashfs ro - squashfs /dev/loop0 ro\n"
         "24 20 0:31 / /run/live/overlay rw - tmpfs tmpfs rw\n"},
        {"an overlay whose upper folder lies on a USB disk",
         "1 0 0:25 / / rw - overlay overlay rw,lowerdir=/ro\\:base:/ro2,upperdir=/mnt/usb/up,"
         "workdir=/mnt/usb/work\n"
         "2 1 259:1 / /ro:base ro - ext4 /dev/nvme0n1p1 ro\n"
         "3 1 259:1 / /ro2 ro - ext4 /dev/nvme0n1p1 ro\n"
         "4 1 8:49 / /mnt/usb rw - ext4 /dev/sdd1 rw\n"},
        {"the root an image on a stick, through loop1",
         "1 0 7:1 / / rw - ext4 /dev/loop1 rw\n"
         "2 1 8:17 / /run/initramfs/live ro - vfat /dev/sdb1 ro\n"},
        {"an overlay over a loop root over the overlay: a circle ends",
         "1 0 0:25 / / rw - overlay overlay rw,lowerdir=/lower,upperdir=/,workdir=/w\n"
         "2 1 7:1 / /lower ro - ext4 /dev/loop1 ro\n"
         "3 1 8:17 / /run/initramfs/live ro - vfat /dev/sdb1 ro\n"},
    };
    expect_stick_alone(tree, cases, stick);
}

// "/" on btrfs, whose mount shows an anonymous device (0:N) and names the device it lies on as
// its source: directly, through a link under /dev, or one of several devices of the file system.
// The disks beneath are the system's, their other partitions (/boot, /boot/efi) never offered.
TEST(MountTable, TheDisksBeneathABtrfsRootAreTheSystems) {
    test_support::TempFolder sys;
    FakeSysfs tree(sys.path());
    const auto system_disk = tree.add_usb_system_disk();
    tree.add_usb_disk("2-1", "sdb", "8:16", "1", "8:17");  // the stick
    const auto mirror = tree.add_usb_disk("2-2", "sdc", "8:32", "0", "8:33");
    const auto nvme = tree.add_nvme_disk();
    const auto mapped = tree.add_mapped("dm-0", "253:0", {system_disk / "sda3"});
    tree.add_btrfs("4a1c9e2e-0d7b-4f7e-9a63-1c2f0e8b5d10", {system_disk / "sda3"});
    tree.add_btrfs("9b0e0f3a-52d1-4c1e-8f0b-7d6a2c4e9f21", {nvme / "nvme0n1p1", mirror / "sdc1"});
    tree.add_btrfs("c3d2e1f0-1111-4222-8333-944455566677", {mapped});
    // The device nodes: /dev/mapper/root a link to dm-0, as udev makes it.
    fs::create_directories(nodes_of(sys.path()) / "mapper");
    test_support::write_bytes(nodes_of(sys.path()) / "dm-0", "");
    fs::create_directory_symlink("../dm-0", nodes_of(sys.path()) / "mapper/root");
    const ScopedDriveMap program(platform::DriveMap("/opt/zemtest", platform::Config{}));

    const std::string stick = "9 1 8:17 / /media/zem/STICK rw - vfat /dev/sdb1 rw\n";
    const std::string boot =
        "2 1 8:2 / /boot rw - ext4 /dev/sda2 rw\n"
        "3 2 8:1 / /boot/efi rw - vfat /dev/sda1 rw\n";
    const std::vector<MountTableCase> cases = {
        {"the root a btrfs subvolume on a USB disk, with /boot and /boot/efi beside it",
         "1 0 0:26 /@ / rw,relatime - btrfs /dev/sda3 rw,ssd,space_cache=v2,subvolid=256,"
         "subvol=/@\n" +
             boot},
        {"the root btrfs in an encrypted partition, named through /dev/mapper",
         "1 0 0:27 /@ / rw - btrfs /dev/mapper/root rw,subvol=/@\n" + boot},
        {"the root btrfs over two devices, the mount naming the internal one",
         "1 0 0:28 / / rw - btrfs /dev/nvme0n1p1 rw\n"
         "4 1 0:28 /data /mnt/data rw - btrfs /dev/nvme0n1p1 rw\n"
         "5 1 8:33 / /media/zem/MIRROR rw - vfat /dev/sdc1 rw\n"},
    };
    expect_stick_alone(tree, cases, stick);
}

// A live stick whose image the system reads through a loop device, the stick's partition mounted
// again where the system shows it (an automounter's second look) while the loop's file still
// carries the path of the early boot, which no longer leads to it: the table places that path on
// "/" itself, made of that very file. The disk that holds the file cannot be told while the loop
// device, which alone says which file it reads, cannot be asked, so no disk is offered rather
// than the boot stick.
TEST(MountTable, NoDiskIsOfferedWhileTheSystemsLoopFileCannotBePlaced) {
    test_support::TempFolder sys;
    FakeSysfs tree(sys.path());
    tree.add_usb_disk("2-1", "sdb", "8:16", "1", "8:17");  // the boot stick
    tree.add_usb_disk("2-2", "sdc", "8:32", "1", "8:33");  // the reports' stick
    tree.add_loop("loop0", "7:0", "/lib/live/mount/medium/live/filesystem.squashfs");
    const ScopedDriveMap program(platform::DriveMap("/opt/zemtest", platform::Config{}));
    const std::string root =
        "1 0 0:25 / / rw - overlay overlay rw,lowerdir=/run/live/rootfs/filesystem.squashfs,"
        "upperdir=/run/live/overlay/rw,workdir=/run/live/overlay/work\n"
        "22 1 7:0 / /run/live/rootfs/filesystem.squashfs ro - squashfs /dev/loop0 ro\n"
        "24 1 0:31 / /run/live/overlay rw - tmpfs tmpfs rw\n";
    const std::string sticks =
        "30 1 8:17 / /media/zem/LIVE ro - vfat /dev/sdb1 ro\n"
        "31 1 8:33 / /media/zem/STICK rw - vfat /dev/sdc1 rw\n";
    EXPECT_EQ(removable_mount_points(tree, root + sticks), std::vector<std::string>{});
    // Asked, the loop device tells that its file lies on the boot stick: the other stick is
    // offered.
    tree.loop_reads("loop0", "8:17", 7);
    EXPECT_EQ(removable_mount_points(tree, root + sticks),
              std::vector<std::string>{"/media/zem/STICK"});
}

// A root that is an image on a live stick, read through a loop device whose file's path (the one
// the early boot gave it) leads elsewhere by now: into /run, a tmpfs mounted over the folder, or
// to another disk mounted at the old place. The path is followed only while it leads to the very
// file the loop device reads (its device and inode); otherwise the loop device's answer places
// the file, on the live stick, which is never offered.
TEST(MountTable, ALoopRootsFileIsTheOneTheLoopDeviceReads) {
    test_support::TempFolder sys;
    FakeSysfs tree(sys.path());
    tree.add_usb_disk("2-1", "sdb", "8:16", "1", "8:17");  // the live stick
    tree.add_usb_disk("2-2", "sdc", "8:32", "1", "8:33");  // the reports' stick
    tree.add_usb_disk("2-3", "sdd", "8:48", "0", "8:49");  // a USB disk
    const std::string image = "/run/initramfs/live/LiveOS/rootfs.img";
    tree.add_loop("loop1", "7:1", image);
    const ScopedDriveMap program(platform::DriveMap("/opt/zemtest", platform::Config{}));
    const std::string root =
        "1 0 7:1 / / rw - ext4 /dev/loop1 rw\n"
        "20 1 0:30 / /run rw - tmpfs tmpfs rw\n";
    const std::string sticks =
        "30 1 8:17 / /media/zem/LIVE ro - vfat /dev/sdb1 ro\n"
        "31 1 8:33 / /media/zem/STICK rw - vfat /dev/sdc1 rw\n";
    const struct {
        const char* what;
        std::string mounts;  // beside the root and the sticks
        // The device of the file that the image's path leads to, inode 12 as the loop's ("": none).
        std::string path_leads_to;
        bool asked;  // whether the loop device answers
        std::vector<std::string> offered;
    } cases[] = {
        {"the path now on /run, a tmpfs", "", "", true, {"/media/zem/STICK"}},
        {"another disk at the old place, holding a file of that name",
         "21 20 8:49 / /run/initramfs/live rw - vfat /dev/sdd1 rw\n",
         "8:49",
         true,
         {"/run/initramfs/live", "/media/zem/STICK"}},
        {"the live stick still at the old place, the path leading to the file",
         "21 20 8:17 / /run/initramfs/live ro - vfat /dev/sdb1 ro\n",
         "8:17",
         true,
         {"/media/zem/STICK"}},
        {"the loop device cannot be asked", "", "", false, {}},
    };
    for (const auto& c : cases) {
        tree.kernel = {};
        if (c.asked) tree.loop_reads("loop1", "8:17", 12);
        if (!c.path_leads_to.empty())
            tree.kernel.files[image] = FakeKernel::file(c.path_leads_to, 12);
        EXPECT_EQ(removable_mount_points(tree, root + c.mounts + sticks), c.offered) << c.what;
    }
}

// A btrfs root whose mount names a device that cannot be found: "/dev/root" (which the kernel
// gives a root it mounted itself) or a link under /dev that udev never made. The file system
// itself tells its fsid, and sysfs its devices; while it cannot be asked, no disk is offered,
// rather than the other partitions (/boot, /boot/efi) of the system's USB disk.
TEST(MountTable, ABtrfsRootsDevicesAreTheOnesItsFileSystemNames) {
    test_support::TempFolder sys;
    FakeSysfs tree(sys.path());
    const auto system_disk = tree.add_usb_system_disk();
    tree.add_usb_disk("2-1", "sdb", "8:16", "1", "8:17");  // the stick
    const std::string fsid = "4a1c9e2e-0d7b-4f7e-9a63-1c2f0e8b5d10";
    tree.add_btrfs(fsid, {system_disk / "sda3"});
    const ScopedDriveMap program(platform::DriveMap("/opt/zemtest", platform::Config{}));
    const std::string rest =
        "2 1 8:2 / /boot rw - ext4 /dev/sda2 rw\n"
        "3 2 8:1 / /boot/efi rw - vfat /dev/sda1 rw\n"
        "9 1 8:17 / /media/zem/STICK rw - vfat /dev/sdb1 rw\n";
    const struct {
        const char* what;
        std::string source;
        bool asked;  // whether the file system tells its fsid
        std::vector<std::string> offered;
    } cases[] = {
        {"/dev/root", "/dev/root", true, {"/media/zem/STICK"}},
        {"a link by UUID not in /dev", "/dev/disk/by-uuid/" + fsid, true, {"/media/zem/STICK"}},
        {"/dev/root, the file system not asked", "/dev/root", false, {}},
    };
    for (const auto& c : cases) {
        tree.kernel = {};
        if (c.asked) tree.kernel.btrfs_fsids["/"] = fsid;
        EXPECT_EQ(removable_mount_points(
                      tree, "1 0 0:26 /@ / rw - btrfs " + c.source + " rw,subvol=/@\n" + rest),
                  c.offered)
            << c.what;
    }
}

TEST(MountTable, AnOverlaysFoldersAreReadFromItsOptions) {
    EXPECT_EQ(platform::drives::overlay_folders(
                  "rw,lowerdir=/a\\:b::/c,upperdir=/u\\054p,workdir=/w,xino=off"),
              (std::vector<fs::path>{"/a:b", "/c", "/u,p", "/w"}));
    EXPECT_EQ(platform::drives::overlay_folders("rw,lowerdir+=/l1,lowerdir+=/l2,datadir+=/d"),
              (std::vector<fs::path>{"/l1", "/l2", "/d"}));
    EXPECT_TRUE(platform::drives::overlay_folders("rw,relatime").empty());
    EXPECT_TRUE(platform::drives::overlay_folders("").empty());
}

// Whether the disk check, run in a child that an alarm ends after 10 s, answers `expected` for
// block device major:minor and ends in time (exit code 0; 1: a wrong answer).
void check_in_time(const fs::path& sys, unsigned major, unsigned minor, bool expected) {
    ::alarm(10);
    std::_Exit(platform::drives::is_removable_block_device(sys, major, minor) == expected ? 0 : 1);
}

// A damaged sysfs tree whose slaves/ lead in a circle, or to one device many times over several
// levels: the disk check, which the watcher runs every second on the window's thread, looks at
// each device once and ends at once, and still finds the stick beneath.
TEST(DamagedSysfsDeathTest, CirclesAndFanOutInSlavesAreWalkedInOnePass) {
    test_support::TempFolder sys;
    FakeSysfs tree(sys.path());
    const auto stick = tree.add_usb_disk("2-1", "sdb", "8:16", "1", "8:17");
    // dm-8 with ten links to itself.
    const auto circle = tree.add_mapped("dm-8", "253:8", {});
    for (int i = 0; i < 10; ++i) FakeSysfs::add_slave(circle, "dm-8." + std::to_string(i), circle);
    // dm-10 to dm-17, each with ten links to the next; dm-17 over the stick.
    fs::path below = tree.add_mapped("dm-17", "253:17", {stick / "sdb1"});
    for (int level = 16; level >= 10; --level) {
        const auto mapped =
            tree.add_mapped("dm-" + std::to_string(level), "253:" + std::to_string(level), {});
        for (int i = 0; i < 10; ++i)
            FakeSysfs::add_slave(mapped, below.filename().string() + "." + std::to_string(i),
                                 below);
        below = mapped;
    }
    EXPECT_EXIT(check_in_time(sys.path(), 253, 8, false), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(check_in_time(sys.path(), 253, 10, true), ::testing::ExitedWithCode(0), "");
}

// The same file system mounted at two places (or twice at one) is one disk with one letter,
// at the first of its mount points.
TEST(RemovableDisks, AFileSystemMountedTwiceIsOneDisk) {
    test_support::TempFolder sys;
    FakeSysfs tree(sys.path());
    tree.add_usb_disk("2-1", "sdb", "8:16", "1", "8:17");
    tree.add_usb_disk("2-2", "sdc", "8:32", "1", "8:33");
    const ScopedDriveMap program(platform::DriveMap(sys / "prog", platform::Config{}));
    test_support::write_bytes(sys / "mountinfo",
                              "1 0 0:20 / / rw - overlay overlay rw\n"
                              "2 1 8:17 / /media/zem/STICK rw - vfat /dev/sdb1 rw\n"
                              "3 1 8:33 / /media/zem/OTHER rw - vfat /dev/sdc1 rw\n"
                              "4 1 8:17 / /mnt/again rw - vfat /dev/sdb1 rw\n"
                              "5 1 8:17 / /mnt/again rw - vfat /dev/sdb1 rw\n");
    const auto disks = listed_disks(tree);
    ASSERT_TRUE(disks);
    std::vector<std::string> letters;
    for (const auto& disk : *disks) letters.push_back(disk.path + " " + disk.mount_point.string());
    EXPECT_EQ(letters, (std::vector<std::string>{"E: /media/zem/OTHER", "F: /media/zem/STICK"}));
}

TEST(RemovableDisks, LettersFollowTheMountPointsAndSkipConfiguredLetters) {
    test_support::TempFolder folder;
    ScopedFakeDrives drives;
    platform::Config config;
    config.drive_folders['D'] = (folder / "d").string();
    config.drive_folders['F'] = (folder / "f").string();
    platform::set_drive_map(platform::DriveMap(folder.path(), config));
    for (const char* name : {"m/c", "m/a", "m/b"}) {
        fs::create_directories(folder / name);
        drives->disks.push_back({folder / name, 1024});
    }
    const auto disks = platform::drives::removable_disks();
    ASSERT_TRUE(disks);
    ASSERT_EQ(disks->size(), 3u);
    EXPECT_EQ((*disks)[0].path, "E:");
    EXPECT_EQ((*disks)[0].mount_point, folder / "m/a");
    EXPECT_EQ((*disks)[1].path, "G:");  // F is the installation's own
    EXPECT_EQ((*disks)[2].path, "H:");
    EXPECT_EQ((*disks)[2].mount_point, folder / "m/c");
    EXPECT_EQ(platform::host_path("G:\\CT报告\\a.zem"), folder / "m/b/CT报告/a.zem");
    EXPECT_EQ(platform::host_path("F:\\x"), folder / "f/x");
    EXPECT_EQ(platform::drive_map().windows_path(folder / "m/c/PT报告"), "H:\\PT报告");

    // A disk pulled out gives its letter back.
    drives->disks.erase(drives->disks.begin());
    ASSERT_TRUE(platform::drives::removable_disks());
    EXPECT_EQ(platform::host_path("H:\\x"), folder / "drives/H/x");
    drives->readable = false;
    EXPECT_FALSE(platform::drives::removable_disks());
}

TEST(DrivePoller, ReportsArrivalRemovalAndAnUnreadableTableOnce) {
    test_support::TestRuntime rt;
    test_support::ScopedRuntime scoped(rt);
    test_support::TempFolder folder;
    ScopedFakeDrives drives;
    std::vector<DriveChange> changes;
    platform::drives::DrivePoller poller([&](DriveChange c) { changes.push_back(c); }, 1000);

    rt.advance(1000);
    EXPECT_TRUE(changes.empty());
    drives->disks.push_back({folder / "a", 1});
    rt.advance(999);
    EXPECT_TRUE(changes.empty());
    rt.advance(1);
    EXPECT_EQ(changes, std::vector<DriveChange>{DriveChange::kArrival});
    drives->disks.push_back({folder / "b", 1});
    drives->disks.erase(drives->disks.begin());  // one in, one out: a removal
    rt.advance(1000);
    drives->readable = false;
    rt.advance(3000);
    drives->readable = true;
    drives->disks.clear();
    rt.advance(1000);
    EXPECT_EQ(changes, (std::vector<DriveChange>{DriveChange::kArrival, DriveChange::kRemoval,
                                                 DriveChange::kUnreadable, DriveChange::kRemoval}));
}

}  // namespace
