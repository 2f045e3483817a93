// The sync window with disks that are mounted file systems: the mount table read as the
// program reads it, the disk's own device told from its mount point's. A disk pulled out just
// before a press, or in the middle of a run whose mount point already holds the report
// folders' names, gets nothing written into that mount point; names that differ only in letter
// case never overwrite one another, on a case-sensitive disk (tmpfs) and on FAT.

#include <gtest/gtest.h>

#include <memory>

#include "tests/sync/real_disk/private_mounts.h"
#include "tests/sync/sync_fixtures.h"
#include "tests/sync/sync_window_fixture.h"

namespace {

using namespace sync_test;

class RealRemovableDisk : public SyncWindowTest {
  protected:
    void SetUp() override {
        if (const auto why = real_disk::mount_tmpfs(disk())) GTEST_SKIP() << *why;
        mounted_ = true;
        platform::drives::set_drive_source(
            std::make_unique<real_disk::MountsBelow>(folder / "media"));
    }
    void TearDown() override {
        window.reset();
        if (mounted_) real_disk::pull(disk());
    }

    fs::path disk() const { return folder / "media/a"; }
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

    // Two runs of a report folder holding names that differ only in letter case: the first of
    // each pair is copied, the other reported, and neither overwrites the other.
    void expect_case_twins_kept_apart() {
        put_file(folder / "d/CT报告/Report.zem", "upper case");
        put_file(folder / "d/CT报告/report.zem", "lower");
        put_file(folder / "d/CT报告/Day/a.zem", "Day");
        put_file(folder / "d/CT报告/day/a.zem", "day, longer");
        const std::map<std::string, std::string> kept = {{"CT报告/Day/a.zem", "Day"},
                                                         {"CT报告/Report.zem", "upper case"}};
        zsync::SYNC_folder& w = open();
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            const std::size_t boxes = rt.message_boxes().size();
            w.CommandButton1.user_click();
            rt.advance(1000);
            EXPECT_EQ(box_texts(boxes),
                      std::vector<std::string>{"同步未完成: 2 个文件或文件夹未能复制\r\n"
                                               "其中 2 个与另一个只差大小写的名称重名,未复制"});
            EXPECT_EQ(w.last_outcome().files_copied, pass == 0 ? 2 : 0);
            EXPECT_EQ(tree(disk()), kept);
        }
    }

    bool mounted_ = false;
};

TEST_F(RealRemovableDisk, APressJustAfterThePullWritesNothingIntoTheMountPoint) {
    add_reports();
    const struct {
        const char* what;
        bool quick;
        const char* message;
    } cases[] = {{"folder sync", false, "目标文件夹不存在,请选择正确文件夹"},
                 {"quick sync", true, "未发现移动磁盘,请检查"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!mounted_) {
            ASSERT_FALSE(real_disk::mount_tmpfs(disk()));
        }
        mounted_ = true;
        zsync::SYNC_folder& w = open();
        ASSERT_EQ(w.Text2.Text(), "E:\\");
        const std::size_t boxes = rt.message_boxes().size();
        // Pulled before the watcher's next look: the window still names the disk.
        real_disk::pull(disk());
        mounted_ = false;
        leave_same_names();
        (c.quick ? w.CommandButton3 : w.CommandButton1).user_click();
        rt.advance(1000);
        EXPECT_EQ(box_texts(boxes), std::vector<std::string>{c.message});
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

TEST_F(RealRemovableDisk, NamesThatDifferOnlyInCaseStayApartOnACaseSensitiveDisk) {
    expect_case_twins_kept_apart();
}

TEST_F(RealRemovableDisk, NamesThatDifferOnlyInCaseStayApartOnFat) {
    real_disk::pull(disk());
    mounted_ = false;
    if (const auto why = real_disk::mount_fat(folder / "fat.img", disk())) GTEST_SKIP() << *why;
    mounted_ = true;
    expect_case_twins_kept_apart();
}

}  // namespace
