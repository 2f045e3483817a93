// A removable disk pulled out in the middle of a sync: the run ends with a message that says
// so and counts what was copied and what was not, and nothing is written anywhere but on the
// disk (not in the program's own folder, where the disk's letter falls back, nor in the mount
// point the disk leaves behind).

#include <gtest/gtest.h>

#include "tests/sync/sync_fixtures.h"
#include "tests/sync/sync_window_fixture.h"

namespace {

using namespace sync_test;
using platform::MsgIcon;
using platform::drives::DriveChange;

class TargetGone : public SyncWindowTest {
  protected:
    // How the disk goes away after a number of copies.
    enum class Pull {
        kLetterFallsBack,     // gone from the mount table: "E:" is the program's folder again
        kMountPointLeft,      // still listed; an empty folder stays behind where it was
        kFallbackHoldsACopy,  // as the first, and the program's folder has an old copy there
    };

    void pull_after(int copies, Pull how, zsync::SYNC_folder& w, const fs::path& disk) {
        files.after_copy = [this, copies, how, &w, disk, done = 0](const std::string&) mutable {
            if (++done != copies) return;
            if (how == Pull::kMountPointLeft) {
                // What the disk holds is out of reach (kept aside for the test to look at).
                fs::rename(disk, pulled(disk));
                fs::create_directories(disk);
                return;
            }
            fs::remove_all(disk);
            drives->disks.clear();
            w.device_change(DriveChange::kRemoval);
        };
    }

    fs::path fallback() const { return folder / "prog/drives/E"; }
    static fs::path pulled(const fs::path& disk) { return disk.string() + ".pulled"; }
};

TEST_F(TargetGone, AFolderSyncStopsAndSaysWhatWasCopied) {
    // 3 days of 4 report files and 4 workbooks: 24 files.
    for (const char* kind : {"Zem_Files", "Excel_Files"}) {
        for (const char* day : {"2024-05-01", "2024-05-02", "2024-05-03"}) {
            for (int i = 1; i <= 4; ++i)
                add_report("CT报告", kind, day, "r" + std::to_string(i), std::string(100, 'r'));
        }
    }
    const struct {
        const char* what;
        Pull how;
    } cases[] = {{"letter falls back", Pull::kLetterFallsBack},
                 {"mount point left", Pull::kMountPointLeft},
                 {"old copy in the fallback", Pull::kFallbackHoldsACopy}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder / "media");  // also what an earlier case kept aside
        fs::remove_all(folder / "prog");
        drives->disks.clear();
        if (c.how == Pull::kFallbackHoldsACopy)
            put_file(fallback() / "CT报告/Zem_Files/2024-05-02/r1", "old copy");
        const auto program_folder_before = tree(folder / "prog");
        const fs::path disk = add_disk("a", 100 * kMb);
        zsync::SYNC_folder& w = open();
        const std::size_t boxes = rt.message_boxes().size();
        pull_after(5, c.how, w, disk);

        ASSERT_TRUE(w.CommandButton1.user_click());
        rt.advance(400);
        EXPECT_EQ(box_texts(boxes),
                  std::vector<std::string>{"同步未完成: 目标文件夹已不存在,请检查移动磁盘\r\n"
                                           "已复制 5 个文件, 19 个文件未能复制"});
        EXPECT_EQ(rt.message_boxes().back().icon, MsgIcon::Critical);
        EXPECT_EQ(rt.message_boxes().back().title, "同步文件");
        EXPECT_TRUE(w.last_outcome().target_gone);
        EXPECT_EQ(files.copies.size(), 5u);
        // Nothing outside the disk: the program's folder is as it was, and the mount point left
        // behind holds nothing.
        EXPECT_EQ(tree(folder / "prog"), program_folder_before);
        EXPECT_EQ(fs::exists(disk), c.how == Pull::kMountPointLeft);
        EXPECT_TRUE(tree(disk).empty());
        if (c.how == Pull::kMountPointLeft) {
            EXPECT_EQ(tree(pulled(disk)).size(), 5u);
        }
        EXPECT_FALSE(fs::exists(folder / "CT报告"));
        EXPECT_TRUE(w.Enabled());
        EXPECT_EQ(w.CommandButton1.Caption(), "文件夹同步");
        files.copies.clear();
        files.after_copy = nullptr;
        w.CommandButton2.user_click();
        window.reset();
    }
}

TEST_F(TargetGone, AQuickSyncStopsBetweenItsHalvesToo) {
    for (const char* name : {"a", "b"}) {
        add_report("CT报告", "Excel_Files", "2024-05-06", std::string(name) + ".xlsx", "x");
        add_report("CT报告", "Zem_Files", "2024-05-06", std::string(name) + ".zem", "z");
    }
    const fs::path disk = add_disk("a", 100 * kMb);
    zsync::SYNC_folder& w = open();
    pull_after(1, Pull::kLetterFallsBack, w, disk);
    w.CommandButton3.user_click();
    rt.advance(200);
    EXPECT_EQ(box_texts(),
              std::vector<std::string>{"同步未完成: 目标文件夹已不存在,请检查移动磁盘\r\n"
                                       "已复制 1 个文件, 3 个文件未能复制"});
    EXPECT_FALSE(fs::exists(folder / "prog"));
    EXPECT_FALSE(fs::exists(disk));
    EXPECT_EQ(w.CommandButton3.Caption(), "快速同步当日CT报告");
    EXPECT_TRUE(w.Enabled());
}

TEST_F(TargetGone, ATargetGoneBeforeTheRunMakesNothing) {
    add_report("CT报告", "Zem_Files", "2024-05-06", "r.zem", "z");
    const fs::path disk = add_disk("a", 100 * kMb);
    zsync::SYNC_folder& w = open();
    // Pulled in the moment between the press and the run.
    ASSERT_TRUE(w.CommandButton1.user_click());
    fs::remove_all(disk);
    drives->disks.clear();
    w.device_change(DriveChange::kRemoval);
    rt.advance(400);
    EXPECT_EQ(box_texts(),
              std::vector<std::string>{"同步未完成: 目标文件夹已不存在,请检查移动磁盘\r\n"
                                       "已复制 0 个文件, 1 个文件未能复制"});
    EXPECT_FALSE(fs::exists(folder / "prog"));
    EXPECT_FALSE(fs::exists(disk));
}

}  // namespace
