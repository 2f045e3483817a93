// The sync window with disks that are mounted file systems: the mount table read as the
// program reads it and each disk's device looked up in a sysfs tree where it is a USB stick, the
// disk's own device told from its mount point's. A disk pulled out just before a press, or in
// the middle of a run whose mount point already holds the report folders' names, gets nothing
// written into that mount point; names that differ only in letter case are both copied on a
// disk that keeps them apart (ext4) and never overwrite one another on FAT.

#include <gtest/gtest.h>

#include <memory>

#include "tests/sync/fake_sysfs.h"
#include "tests/sync/real_disk/private_mounts.h"
#include "tests/sync/sync_fixtures.h"
#include "tests/sync/sync_window_fixture.h"

namespace {

using namespace sync_test;

class RealRemovableDisk : public SyncWindowTest {
  protected:
    void SetUp() override {
        if (const auto why = mount_disk(false)) GTEST_SKIP() << *why;
        platform::drives::set_drive_source(std::make_unique<platform::drives::SystemDriveSource>(
            "/proc/self/mountinfo", sysfs.root()));
    }
    void TearDown() override {
        window.reset();
        if (mounted_) real_disk::pull(disk());
    }

    fs::path disk() const { return folder / "media/a"; }
    // Mounts a fresh ext4 (or FAT) image at the disk's mount point and puts its device into the
    // sysfs tree as a USB stick; the reason when it cannot.
    std::optional<std::string> mount_disk(bool fat) {
        const fs::path image = folder / ("disk" + std::to_string(++images_) + ".img");
        if (auto why =
                fat ? real_disk::mount_fat(image, disk()) : real_disk::mount_ext4(image, disk()))
            return why;
        mounted_ = true;
        const std::string dev = real_disk::device_of(disk());
        fs::remove(sysfs.root() / "dev/block" / dev);  // a loop device used again
        sysfs.add_disk({"pci0000:00/0000:00:14.0/usb2/2-" + std::to_string(images_) + "/2-" +
                            std::to_string(images_) + ":1.0/host6/target6:0:0/6:0:0:0",
                        "sd" + std::string(1, static_cast<char>('a' + images_)),
                        dev,
                        "1",
                        "0",
                        {}});
        return std::nullopt;
    }
    // The report folders' names in the mount point the disk left behind.
    void leave_same_names() {
        for (const char* kind : {"Zem_Files", "Excel_Files"})
            fs::create_directories(disk() / "CT报告" / kind / "2024-05-06");
    }
    void add_reports() {
        for (const char* name : {"a", "b", "c"}) {
            add_report("CT报告", "Zem_Files", "2024-05-06", std::string(name) + ".zem", "z");
            add_report("CT报告", "Excel_Files", "2024-05-06", std::string(name) + ".xlsx", "x");
        }
    }

    // Two runs of a report folder holding names that differ only in letter case: on a disk that
    // keeps them apart every one is copied; elsewhere the first of each pair is copied, the
    // other reported, and neither overwrites the other.
    void expect_case_twins(bool kept_apart) {
        put_file(folder / "d/CT报告/Report.zem", "upper case");
        put_file(folder / "d/CT报告/report.zem", "lower");
        put_file(folder / "d/CT报告/Day/a.zem", "Day");
        put_file(folder / "d/CT报告/day/a.zem", "day, longer");
        std::map<std::string, std::string> kept = {{"CT报告/Day/a.zem", "Day"},
                                                   {"CT报告/Report.zem", "upper case"}};
        if (kept_apart) {
            kept["CT报告/day/a.zem"] = "day, longer";
            kept["CT报告/report.zem"] = "lower";
        }
        zsync::SYNC_folder& w = open();
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            const std::size_t boxes = rt.message_boxes().size();
            w.CommandButton1.user_click();
            rt.advance(1000);
            EXPECT_EQ(box_texts(boxes),
                      std::vector<std::string>{
                          kept_apart ? "   同步完成   "
                                     : "同步未完成: 2 个文件或文件夹未能复制\r\n"
                                       "其中 2 个在目标磁盘上与另一名称视为同名,未复制:\r\n"
                                       "    D:\\CT报告\\report.zem\r\n"
                                       "    D:\\CT报告\\day"});
            EXPECT_EQ(w.last_outcome().files_copied, pass == 0 ? (kept_apart ? 4 : 2) : 0);
            EXPECT_EQ(tree(disk()), kept);
        }
    }

    FakeSysfs sysfs{folder / "sys"};
    bool mounted_ = false;
    int images_ = 0;
};

TEST_F(RealRemovableDisk, APressJustAfterThePullWritesNothingIntoTheMountPoint) {
    add_reports();
    const struct {
        const char* what;
        bool quick;
    } cases[] = {{"folder sync", false}, {"quick sync", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!mounted_) {
            ASSERT_FALSE(mount_disk(false));
        }
        zsync::SYNC_folder& w = open();
        ASSERT_EQ(w.Text2.Text(), "E:\\");
        const std::size_t boxes = rt.message_boxes().size();
        // Pulled before the watcher's next look: the window still names the disk.
        real_disk::pull(disk());
        mounted_ = false;
        leave_same_names();
        (c.quick ? w.CommandButton3 : w.CommandButton1).user_click();
        rt.advance(1000);
        // Told as the quick sync tells it, for either button.
        EXPECT_EQ(box_texts(boxes), std::vector<std::string>{"未发现移动磁盘,请检查"});
        EXPECT_TRUE(tree(disk()).empty());
        EXPECT_FALSE(fs::exists(folder / "prog/drives"));
        w.CommandButton2.user_click();
        window.reset();
    }
}

TEST_F(RealRemovableDisk, APullInTheMiddleOfARunLandsNothingInTheMountPoint) {
    add_reports();
    zsync::SYNC_folder& w = open();
    int copies = 0;
    files.after_copy = [&](const std::string&) {
        if (++copies != 3) return;
        real_disk::pull(disk());
        mounted_ = false;
        leave_same_names();
    };
    w.CommandButton1.user_click();
    rt.advance(1000);
    EXPECT_EQ(box_texts(),
              std::vector<std::string>{"同步未完成: 目标文件夹已不存在,请检查移动磁盘\r\n"
                                       "已复制 3 个文件, 3 个文件未能复制"});
    EXPECT_TRUE(tree(disk()).empty());
}

TEST_F(RealRemovableDisk, NamesThatDifferOnlyInCaseAreBothCopiedOnACaseSensitiveDisk) {
    expect_case_twins(true);
}

TEST_F(RealRemovableDisk, NamesThatDifferOnlyInCaseStayApartOnFat) {
    real_disk::pull(disk());
    mounted_ = false;
    if (const auto why = mount_disk(true)) GTEST_SKIP() << *why;
    expect_case_twins(false);
}

}  // namespace
