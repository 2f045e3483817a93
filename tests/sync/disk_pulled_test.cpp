// A removable disk pulled out just before a press of a sync button, or between the engine's
// look at the target and its copy: nothing is ever written into the mount point the disk
// leaves behind (a bare folder of the instrument's own disk), and the window never says that
// the reports were copied. The disk is a folder of the test here; the same moments on mounted
// file systems are in the real-disk tests.

#include <gtest/gtest.h>

#include "tests/sync/sync_fixtures.h"
#include "tests/sync/sync_window_fixture.h"

namespace {

using namespace sync_test;
using platform::MsgIcon;

class DiskPulled : public SyncWindowTest {
  protected:
    // The disk's files go out of reach (kept aside for the test to look at) and an empty mount
    // point stays; `same_names` puts the report folders' names into it, as an earlier copy
    // made straight onto the instrument's disk would have left them.
    static void pull(const fs::path& disk, bool same_names) {
        fs::rename(disk, pulled(disk));
        fs::create_directories(disk);
        if (same_names) {
            for (const char* kind : {"Zem_Files", "Excel_Files"})
                fs::create_directories(disk / "CT报告" / kind / "2024-05-06");
        }
    }
    static fs::path pulled(const fs::path& disk) { return disk.string() + ".pulled"; }

    // Every file below the bare mount point.
    static std::size_t files_below(const fs::path& folder) { return tree(folder).size(); }

    // A window on a fresh disk "a".
    zsync::SYNC_folder& open_on_fresh_disk(fs::path& disk) {
        fs::remove_all(folder / "media");
        drives->disks.clear();
        files.copies.clear();
        disk = add_disk("a", 100 * kMb);
        return open();
    }
    void close(zsync::SYNC_folder& w) {
        w.CommandButton2.user_click();
        window.reset();
    }

    void add_reports() {
        for (const char* name : {"a", "b", "c"}) {
            add_report("CT报告", "Zem_Files", "2024-05-06", std::string(name) + ".zem", "z");
            add_report("CT报告", "Excel_Files", "2024-05-06", std::string(name) + ".xlsx", "x");
        }
    }
};

TEST_F(DiskPulled, APressJustAfterThePullWritesNothingAndSaysTheDiskIsMissing) {
    add_reports();
    // The watcher looks once a second; the press comes before its next look, so the window
    // still names the disk.
    const struct {
        const char* what;
        bool still_listed;  // the mount table still lists the disk, its mount point bare
        bool quick;         // the quick sync's button, else the folder sync's
        const char* message;
    } cases[] = {
        {"gone from the mount table, folder sync", false, false, "未发现移动磁盘,请检查"},
        {"listed, mount point bare, folder sync", true, false, "未发现移动磁盘,请检查"},
        {"gone from the mount table, quick sync", false, true, "未发现移动磁盘,请检查"},
        {"listed, mount point bare, quick sync", true, true, "未发现移动磁盘,请检查"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path disk;
        zsync::SYNC_folder& w = open_on_fresh_disk(disk);
        ASSERT_EQ(w.Text2.Text(), "E:\\");
        const std::size_t boxes = rt.message_boxes().size();

        pull(disk, true);
        if (c.still_listed)
            drives->disks.back().mounted = false;
        else
            drives->disks.clear();
        (c.quick ? w.CommandButton3 : w.CommandButton1).user_click();
        rt.advance(1000);

        EXPECT_EQ(box_texts(boxes), std::vector<std::string>{c.message});
        EXPECT_EQ(rt.message_boxes().back().icon, MsgIcon::Critical);
        EXPECT_EQ(files_below(disk), 0u);
        EXPECT_TRUE(files.copies.empty());
        EXPECT_TRUE(tree(pulled(disk)).empty());
        EXPECT_FALSE(fs::exists(folder / "prog/drives"));
        expect_idle(w);
        close(w);
    }
}

TEST_F(DiskPulled, APullBetweenTheLookAndTheCopyLandsNothingInTheMountPoint) {
    add_reports();
    const struct {
        const char* what;
        bool quick;
    } cases[] = {{"folder sync", false}, {"quick sync", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path disk;
        zsync::SYNC_folder& w = open_on_fresh_disk(disk);
        const std::size_t boxes = rt.message_boxes().size();
        // The third copy finds the target there, then the disk goes before its bytes are
        // written; the mount point left behind already holds the report folders' names.
        int copies = 0;
        files.before_copy = [&](const std::string&) {
            if (++copies == 3) pull(disk, true);
        };
        (c.quick ? w.CommandButton3 : w.CommandButton1).user_click();
        rt.advance(1000);

        EXPECT_EQ(files_below(disk), 0u);
        // What was written went to the disk itself, the copy under way included.
        EXPECT_EQ(files_below(pulled(disk)), 3u);
        ASSERT_EQ(box_texts(boxes).size(), 1u);
        EXPECT_EQ(box_texts(boxes)[0],
                  "同步未完成: 目标文件夹已不存在,请检查移动磁盘\r\n已复制 3 个文件, 3 "
                  "个文件未能复制");
        EXPECT_TRUE(w.last_outcome().target_gone);
        files.before_copy = nullptr;
        close(w);
        fs::remove_all(pulled(disk));
    }
}

}  // namespace
