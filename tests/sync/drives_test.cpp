// Removable disks from the mount table and sysfs, their letters, and the poller that notices
// them come and go.

#include "platform/drives.h"

#include <gtest/gtest.h>
#include <sys/sysmacros.h>

#include "platform/config.h"
#include "platform/drives_poller.h"
#include "platform/paths.h"
#include "tests/support/test_runtime.h"
#include "tests/sync/sync_fixtures.h"

namespace {

using namespace sync_test;
using platform::drives::DriveChange;

TEST(MountTable, ReadsMountPointsTypesAndDevices) {
    const std::string text =
        "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
        "90 27 8:17 / /media/usb\\040stick rw,nosuid shared:45 - vfat /dev/sdb1 rw,fmask=0022\n"
        "91 27 0:45 / /run/user tmpfs rw - tmpfs tmpfs rw\n"
        "damaged line without separator\n"
        "92 27 x:1 / /bad rw - ext4 /dev/sdc rw\n"
        "93 27 8:32 / /media/b rw master:1 unbindable - exfat /dev/sdc rw\n";
    const auto entries = platform::drives::parse_mountinfo(text);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[1].mount_point, "/media/usb stick");
    EXPECT_EQ(entries[1].fs_type, "vfat");
    EXPECT_EQ(entries[1].source, "/dev/sdb1");
    EXPECT_EQ(entries[1].major, 8u);
    EXPECT_EQ(entries[1].minor, 17u);
    EXPECT_EQ(entries[2].major, 0u);
    EXPECT_EQ(entries[3].mount_point, "/media/b");
    EXPECT_EQ(entries[3].fs_type, "exfat");
    EXPECT_TRUE(platform::drives::parse_mountinfo("").empty());
}

TEST(MountTable, RemovableByTheDiskFlagOrAUsbBus) {
    test_support::TempFolder sys;
    const auto device = [&](const std::string& where, const std::string& removable,
                            const std::string& dev, bool partition) {
        const fs::path disk = sys / where;
        fs::create_directories(disk);
        test_support::write_bytes(disk / "removable", removable + "\n");
        fs::path target = disk;
        if (partition) {
            target = disk / (disk.filename().string() + "1");
            fs::create_directories(target);
            test_support::write_bytes(target / "partition", "1\n");
        }
        fs::create_directories(sys / "dev/block");
        fs::create_symlink(target, sys / "dev/block" / dev);
    };
    device("devices/pci0/ata1/block/sda", "0", "8:1", true);
    device("devices/pci0/usb2/2-1/block/sdb", "0", "8:17", true);
    device("devices/pci0/mmc/block/mmcblk0", "1", "179:0", false);
    const struct {
        unsigned major, minor;
        bool removable;
    } cases[] = {{8, 1, false}, {8, 17, true}, {179, 0, true}, {0, 45, false}, {9, 9, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(platform::drives::is_removable_block_device(sys.path(), c.major, c.minor),
                  c.removable)
            << c.major << ":" << c.minor;
    }

    // The system source reads both files.
    test_support::write_bytes(sys / "mountinfo",
                              "1 0 8:1 / /data rw - ext4 /dev/sda1 rw\n"
                              "2 0 8:17 / /media/usb rw - vfat /dev/sdb1 rw\n");
    platform::drives::SystemDriveSource source(sys / "mountinfo", sys.path());
    const auto mounts = source.removable_mounts();
    ASSERT_TRUE(mounts);
    EXPECT_EQ(*mounts, (std::vector<platform::drives::RemovableMount>{
                           {"/media/usb", "vfat", static_cast<std::uint64_t>(makedev(8, 17))}}));
    EXPECT_FALSE(
        platform::drives::SystemDriveSource(sys / "absent", sys.path()).removable_mounts());
    EXPECT_TRUE(source.space(sys.path()));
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
