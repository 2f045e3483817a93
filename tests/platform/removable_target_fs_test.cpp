// What the copy to a removable disk needs of the file layer: folders made one level at a time,
// where a folder is (device and inode), whether it keeps names apart that differ only in
// letter case, and the time step of FAT whatever driver mounts it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/fs.h"
#include "platform/fs_at.h"
#include "platform/paths.h"
#include "tests/support/temp_folder.h"

namespace {

namespace files = platform::files;
namespace fs = std::filesystem;

class RemovableTarget : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::set_drive_map(platform::DriveMap(temp_.path(), platform::Config{}));
        fs::create_directories(e_);
    }
    test_support::TempFolder temp_;
    fs::path e_ = temp_ / "drives" / "E";
};

TEST_F(RemovableTarget, MakesOneFolderAndNeverItsParents) {
    EXPECT_FALSE(files::make_folder("E:\\CT报告"));
    EXPECT_TRUE(fs::is_directory(e_ / "CT报告"));
    EXPECT_FALSE(files::make_folder("E:\\CT报告"));  // existing: no error

    EXPECT_EQ(files::make_folder("E:\\gone\\CT报告"), std::errc::no_such_file_or_directory);
    EXPECT_FALSE(fs::exists(e_ / "gone"));
    // A drive whose folder is gone is not made again either.
    fs::remove_all(e_);
    EXPECT_TRUE(files::make_folder("E:\\CT报告"));
    EXPECT_FALSE(fs::exists(e_));

    fs::create_directories(e_);
    test_support::write_bytes(e_ / "plain", "x");
    EXPECT_EQ(files::make_folder("E:\\plain"), std::errc::not_a_directory);
}

TEST_F(RemovableTarget, AFolderIsKnownByItsPlaceDeviceAndInode) {
    const auto id = files::folder_id("E:\\");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->host, e_);
    struct stat st {};
    ASSERT_EQ(::stat(e_.c_str(), &st), 0);
    EXPECT_EQ(id->device, static_cast<std::uint64_t>(st.st_dev));
    EXPECT_EQ(id->inode, static_cast<std::uint64_t>(st.st_ino));
    EXPECT_EQ(files::folder_id("E:\\"), id);

    // Another folder under the same name (the first one kept, so its inode is not reused).
    fs::rename(e_, temp_ / "old-E");
    fs::create_directories(e_ / "sub");
    const auto again = files::folder_id("E:\\");
    ASSERT_TRUE(again);
    EXPECT_NE(again, id);
    test_support::write_bytes(e_ / "file", "x");
    EXPECT_FALSE(files::folder_id("E:\\file"));
    EXPECT_FALSE(files::folder_id("E:\\absent"));
}

TEST_F(RemovableTarget, AFolderThatKeepsNamesApartIsAskedAndKeepsNothingOfTheQuestion) {
    const auto folder = files::open_folder("E:\\");
    ASSERT_TRUE(folder);
    EXPECT_EQ(files::keeps_case_apart(*folder), std::optional<bool>(true));
    EXPECT_TRUE(fs::is_empty(e_));
}

TEST(MountTypes, FatAndExfatStepTwoSecondsWhateverTheDriver) {
    const struct {
        const char* type;
        int step;
    } cases[] = {
        {"vfat", 2},
        {"msdos", 2},
        {"exfat", 2},
        {"fuseblk.exfat", 2},
        {"fuse.fusefat", 2},
        {"fuse.exfat", 2},
        {"fuseblk.vfat", 2},
        {"fuse.exfat-fuse", 2},
        {"sdfat", 2},
        {"VFAT", 2},
        {"ext4", 1},
        {"ntfs3", 1},
        {"fuseblk", 1},
        {"fuseblk.ntfs-3g", 1},
        {"fuse.sshfs", 1},
        {"tmpfs", 1},
        {"", 1},
        {"fuse.", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(files::time_step_of_mount_type(c.type), c.step) << c.type;
}

TEST(MountTypes, TheTypeOfADeviceComesFromItsMountTableLine) {
    const std::string table =
        "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
        "90 27 0:52 / /media/stick rw,nosuid - fuse.fusefat /dev/sdb1 rw,user_id=0\n"
        "91 27 8:33 / /media/b rw - fuseblk /dev/sdc1 rw\n";
    EXPECT_EQ(files::mount_type_of_device(table, 0, 52), "fuse.fusefat");
    EXPECT_EQ(files::mount_type_of_device(table, 8, 33), "fuseblk");
    EXPECT_EQ(files::mount_type_of_device(table, 254, 0), "ext4");
    EXPECT_FALSE(files::mount_type_of_device(table, 8, 1));
    EXPECT_FALSE(files::mount_type_of_device("", 0, 52));
}

TEST_F(RemovableTarget, AnOrdinaryFolderStepsOneSecond) {
    EXPECT_EQ(files::time_step_seconds("E:\\"), 1);
    EXPECT_EQ(files::time_step_seconds("E:\\absent"), 1);
}

}  // namespace
