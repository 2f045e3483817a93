// The sync window with a fake mount table on the virtual clock: its opening, the pickers, the
// button rules, the folder sync, the disk watcher and the quick sync.

#include "sync/sync_window.h"

#include <gtest/gtest.h>

#include "platform/config.h"
#include "platform/paths.h"
#include "platform/screen.h"
#include "sync/sync_folder.h"
#include "tests/support/handlers_refused.h"
#include "tests/support/test_runtime.h"
#include "tests/sync/sync_fixtures.h"
#include "tests/sync/sync_window_fixture.h"

namespace {

using namespace sync_test;
using platform::MsgIcon;
using platform::drives::DriveChange;
using SyncWindow = SyncWindowTest;

// Two disks and one report of 1.5 MB are in place before the window opens, so all the texts and
// sizes checked here come from the opening steps alone. The last disk listed becomes the target,
// whatever the order in which the disks were added.
TEST_F(SyncWindow, OpeningListsEveryDiskAndTakesTheLastAsTarget) {
    add_report("CT报告", "Zem_Files", "2024-05-06", "a.zem", std::string(3 * kMb / 2, 'a'));
    // Disk b is added first and yet is listed second, as F:. Its 2048.25 MB lies exactly between
    // two tenths and is shown rounded up, as 2048.3.
    add_disk("b", 2048 * kMb + kMb / 4);
    add_disk("a", 1000 * kMb);
    zsync::SYNC_folder& w = open();
    EXPECT_EQ(w.Caption(), "ZEM系列互感器综合测试仪 [ 同步文件 ]");
    EXPECT_TRUE(w.layout_problems.empty());
    EXPECT_EQ(w.Frame1.Caption(), " CT 同步目录设置");
    EXPECT_EQ(w.CommandButton3.Caption(), "快速同步当日CT报告");
    const std::string lines =
        "E: 可移动磁盘,剩余空间: 1000.0 M    \r\n"
        "F: 可移动磁盘,剩余空间: 2048.3 M    \r\n";
    EXPECT_EQ(w.drive_list_text, lines);
    EXPECT_EQ(w.Label4.Caption(), lines + "当前所选文件目录剩余空间: 2048.3 M");
    EXPECT_EQ(w.Text2.Text(), "F:\\");
    EXPECT_EQ(w.Text1.Text(), "D:\\CT报告");
    EXPECT_EQ(w.Label3.Caption(), "CT报告总大小:  1.5 M");
    EXPECT_DOUBLE_EQ(state.source_size_mb, 1.5);
    // The state keeps the exact figure; only the label is rounded.
    EXPECT_DOUBLE_EQ(state.target_free_mb, 2048.25);
    // Counted in bytes, and for the target disk only: the 1000 MB of the other disk are not added.
    EXPECT_EQ(state.disk_total_free, 2048 * kMb + kMb / 4);
    // 1.5 MB fit into 2048.25 MB, so the button is ready without any choice by the operator.
    EXPECT_TRUE(w.CommandButton1.Enabled());
    EXPECT_EQ(w.CommandButton1.Caption(), "文件夹同步");
    EXPECT_FALSE(w.ProgressBar1.Visible());
    EXPECT_FALSE(w.Label5.Visible());
    EXPECT_TRUE(w.TopMost());
}

TEST_F(SyncWindow, OpensCentredWithEveryControlInsideItsFrame) {
    // The screen size is shared by the whole program, so it is saved here and put back at the end;
    // otherwise later tests would centre their windows on this one's screen.
    const platform::ScreenSize saved = platform::screen();
    // Lengths are counted at 15 units to the pixel, so this screen is 15360 by 11520 units. It has
    // to be set before the opening, which works out the window's place from it.
    platform::screen() = {1024 * 15.0, 768 * 15.0};
    zsync::SYNC_folder& w = open();
    EXPECT_DOUBLE_EQ(w.Left(), (1024 * 15.0 - w.Width()) / 2);
    EXPECT_DOUBLE_EQ(w.Top(), (768 * 15.0 - w.Height()) / 2);
    // The window's size is its outer size: a title bar and borders of up to 40 pixels take
    // their share, and the lowest row of buttons still shows whole.
    constexpr double kFrameAllowance = 40 * 15.0;
    for (const forms::Control* control : w.controls()) {
        if (control == &w || control->Width() == 0) continue;  // timers have no place
        // Left and Top count from the control's container. The loop adds the offsets of the
        // enclosing frames until it reaches the window, so a button at 100 in a frame at 300 is
        // measured at 400.
        double left = control->Left(), top = control->Top();
        for (const forms::Control* c = control->Container(); c != nullptr && c != &w;
             c = c->Container()) {
            left += c->Left();
            top += c->Top();
        }
        // 40 pixels are 600 units, kept free at the bottom of the window; at the right edge 2
        // pixels, 30 units, are enough.
        EXPECT_LE(top + control->Height(), w.Height() - kFrameAllowance) << control->Name();
        EXPECT_LE(left + control->Width(), w.Width() - 2 * 15.0) << control->Name();
    }
    platform::screen() = saved;
}

// The first run fills the disk, the second finds all of it there. Only the second is counted,
// which shows what a run costs when it has nothing to copy.
TEST_F(SyncWindow, ARunWithNothingToDoReadsEveryFolderOfTheDiskOnce) {
    for (const char* day : {"2024-05-01", "2024-05-02", "2024-05-03"}) {
        add_report("CT报告", "Zem_Files", day, "r.zem", "z");
        add_report("CT报告", "Excel_Files", day, "r.xlsx", "x");
    }
    add_disk("a", 100 * kMb);
    zsync::SYNC_folder& w = open();
    w.CommandButton1.user_click();
    rt.advance(400);
    ASSERT_EQ(box_texts(), std::vector<std::string>{"   同步完成   "});

    // The counters also hold the opening and the first run, so they are emptied just before the
    // press that is measured.
    files.listings.clear();
    files.sizes.clear();
    w.CommandButton1.user_click();
    rt.advance(400);
    EXPECT_EQ(w.last_outcome().files_copied, 0);
    // The size of the disk's copy is taken once (it chooses the progress), each of its folders
    // listed once; the disk's root, which says which folder stands for the report folder's name,
    // at the press and at the run's start.
    int disk_sizes = 0, disk_listings = 0;
    // rfind with position 0 matches only at the start of the path, so it picks the paths on E: and
    // leaves out those on D:.
    for (const auto& [path, count] : files.sizes)
        disk_sizes += path.rfind("E:", 0) == 0 ? count : 0;
    for (const auto& [path, count] : files.listings) {
        if (path.rfind("E:", 0) != 0) continue;
        // The root is the one folder allowed two listings; a second listing of another folder
        // fails here under its own path.
        EXPECT_EQ(count, path == "E:\\" ? 2 : 1) << path;
        disk_listings += count;
    }
    EXPECT_EQ(disk_sizes, 1);
    // The root twice, the report folder once, its two kinds of files, and three days under each
    // kind: 2 + 1 + 2 + 6 = 11 listings.
    EXPECT_EQ(disk_listings, 2 + 1 + 2 + 6);
}

// Each case opens a new window on a rebuilt D: drive with the disk, the report root or both left
// out. The button stays disabled in all three, but its caption tells which part is at fault.
TEST_F(SyncWindow, OpeningWithoutDiskOrReportRoot) {
    struct Case {
        const char* what;
        bool disk;
        bool root;
        const char* mode;
        const char* label3;
        const char* label4_tail;
        bool enabled;
        const char* caption;
    };
    // Without a disk the 1000 bytes of reports show as 0.0 M but still count as more than no free
    // space, so the caption speaks of space. Without a root both sizes can be zero; then space is
    // not short and the caption asks for a folder.
    const Case cases[] = {
        {"no disk", false, true, zsync::kSyncCt, "CT报告总大小:  0.0 M", "请重新选择文件夹", false,
         "剩余空间不足"},
        {"no root", true, false, zsync::kSyncPt, "默认报告文件夹不存在,请重新选择",
         "当前所选文件目录剩余空间: 8.0 M", false, "请选择正确文件夹"},
        {"neither", false, false, zsync::kSyncCt, "默认报告文件夹不存在,请重新选择",
         "请重新选择文件夹", false, "请选择正确文件夹"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The disk list and the D: folder outlive a case, so both are emptied before the next one;
        // D: itself must exist even when it holds no report root.
        drives->disks.clear();
        fs::remove_all(folder / "d");
        fs::create_directories(folder / "d");
        if (c.disk) add_disk("a", 8 * kMb);
        if (c.root) put_file(folder / "d/CT报告/Zem_Files/x.zem", std::string(1000, 'x'));
        zsync::SYNC_folder& w = open(c.mode);
        EXPECT_EQ(w.Label3.Caption(), c.label3);
        EXPECT_EQ(w.Label4.Caption(), std::string(c.disk ? "E: 可移动磁盘,剩余空间: 8.0 M    \r\n"
                                                         : "未发现可移动磁盘\r\n") +
                                          c.label4_tail);
        EXPECT_EQ(w.Text1.Text(), c.root ? "D:\\CT报告" : "");
        EXPECT_EQ(w.CommandButton1.Enabled(), c.enabled);
        EXPECT_EQ(w.CommandButton1.Caption(), c.caption);
    }
}

// Checks the rule by itself, without a window. Too little space is tested first, then a missing or
// empty report folder, and what remains enables the button. The place decides the captions and
// whether an empty folder is accepted.
TEST(SyncButtonRule, FirstMatchingLineWins) {
    using zsync::RulePlace;
    struct Case {
        RulePlace place;
        double source, target;
        bool folder;
        bool enabled;
        const char* caption;
    };
    // A source as large as the free space still fits: 5 against 5 is enabled, 10 against 5 is not.
    // With 0 against 5 the place matters: the opening and the watcher refuse, while the target
    // picker accepts if a report folder is chosen. With 0 against 0 the target picker refuses as
    // well.
    const Case cases[] = {
        {RulePlace::kOpening, 10, 5, true, false, "剩余空间不足"},
        {RulePlace::kOpening, 0, 0, false, false, "请选择正确文件夹"},
        {RulePlace::kOpening, 0, 5, true, false, "请选择正确文件夹"},
        {RulePlace::kOpening, 5, 5, true, true, "文件夹同步"},
        {RulePlace::kReportPicker, 10, 0, true, false, "剩余空间不足"},
        {RulePlace::kReportPicker, 0, 0, true, false, "请选择正确文件夹"},
        {RulePlace::kReportPicker, 3, 5, true, true, "文件夹同步"},
        {RulePlace::kTargetPicker, 10, 5, true, false, "剩余空间不足"},
        {RulePlace::kTargetPicker, 0, 0, true, false, "请选择正确文件夹"},
        {RulePlace::kTargetPicker, 0, 5, true, true, "文件夹同步"},  // an empty report folder
        {RulePlace::kTargetPicker, 0, 5, false, false, "请选择正确文件夹"},  // no report folder
        {RulePlace::kWatcher, 10, 5, true, false, "剩余空间不足"},
        {RulePlace::kWatcher, 0, 5, true, false, "请选择正确文件目录"},
        {RulePlace::kWatcher, 5, 5, true, true, "开始同步"},
    };
    for (const Case& c : cases) {
        const zsync::ButtonVerdict v =
            zsync::sync_button_rule(c.place, c.source, c.target, c.folder);
        // The inputs are printed with a failure, since the cases carry no names.
        EXPECT_EQ(v, (zsync::ButtonVerdict{c.enabled, c.caption}))
            << static_cast<int>(c.place) << " " << c.source << " " << c.target << " " << c.folder;
    }
}

// One window is followed through disks that arrive, fill the list and leave. After each change the
// clock moves on one second, and the list, the target and the button must all match the disks then
// present. The 1 MB of reports is the measure for the button.
TEST_F(SyncWindow, WatcherFollowsDisksAsTheyComeAndGo) {
    put_file(folder / "d/CT报告/a.zem", std::string(kMb, 'a'));
    zsync::SYNC_folder& w = open();
    // No disk yet: a folder of the instrument's own disk is no target.
    rt.answer_next_folder("D:\\CT报告");
    w.Command2.user_click();
    EXPECT_EQ(w.Text2.Text(), "");
    // The refused choice leaves the free space at zero, and 1 MB does not fit into that.
    EXPECT_EQ(w.CommandButton1.Caption(), "剩余空间不足");
    // Counted after the refusal has shown its box, so that the check further down covers the
    // watcher alone.
    const std::size_t boxes = rt.message_boxes().size();

    add_disk("b", 100 * kMb);
    rt.advance(1000);
    EXPECT_EQ(w.Label4.Caption(), "E: 可移动磁盘,剩余空间: 100.0 M    \r\n");
    EXPECT_EQ(w.Text2.Text(), "E:\\");
    EXPECT_TRUE(w.CommandButton1.Enabled());
    EXPECT_EQ(w.CommandButton1.Caption(), "开始同步");

    // The newest disk is last in the list and takes over as target, although it is too small: 1 MB
    // of reports against 0.5 MB free disables the button, even with 100 MB free on E:.
    add_disk("c", kMb / 2);
    rt.advance(1000);
    EXPECT_EQ(w.Label4.Caption(),
              "E: 可移动磁盘,剩余空间: 100.0 M    \r\n"
              "F: 可移动磁盘,剩余空间: 0.5 M    \r\n");
    EXPECT_EQ(w.Text2.Text(), "F:\\");
    EXPECT_FALSE(w.CommandButton1.Enabled());
    EXPECT_EQ(w.CommandButton1.Caption(), "剩余空间不足");

    // Takes away the disk added last, F:. The target falls back to E: and the button is enabled
    // again without a press.
    drives->disks.pop_back();
    rt.advance(1000);
    EXPECT_EQ(w.Label4.Caption(), "E: 可移动磁盘,剩余空间: 100.0 M    \r\n");
    EXPECT_EQ(w.Text2.Text(), "E:\\");
    EXPECT_EQ(w.CommandButton1.Caption(), "开始同步");

    drives->disks.clear();
    rt.advance(1000);
    EXPECT_EQ(w.Label4.Caption(), "无可移动磁盘可用");
    EXPECT_EQ(w.Text2.Text(), "");
    EXPECT_EQ(state.target_free_mb, 0);
    EXPECT_FALSE(w.CommandButton1.Enabled());
    EXPECT_EQ(w.CommandButton1.Caption(), "剩余空间不足");
    // The watcher reports through the labels and the caption only; disks that come and go open no
    // box.
    EXPECT_EQ(rt.message_boxes().size(), boxes);

    // Closed, the window watches no more.
    w.CommandButton2.user_click();
    EXPECT_TRUE(main.Visible());
    add_disk("d", kMb);
    rt.advance(5000);
    // The label still has its old text after five seconds with a new disk present, so closing has
    // stopped the watcher.
    EXPECT_EQ(w.Label4.Caption(), "无可移动磁盘可用");
}

// The table stays unreadable for three seconds, long enough for the watcher to look more than
// once. The failure must be told once, not at each look, and must leave the window usable.
TEST_F(SyncWindow, AMountTableThatCannotBeReadGivesOneMessage) {
    zsync::SYNC_folder& w = open();
    drives->readable = false;
    rt.advance(3000);
    ASSERT_EQ(rt.message_boxes().size(), 1u);
    EXPECT_EQ(rt.message_boxes()[0].title, "同步文件");
    EXPECT_EQ(rt.message_boxes()[0].icon, MsgIcon::Critical);
    expect_idle(w);
}

// Follows one folder sync in three stages: the state right after the press, the finished copy, and
// the window restored after the message. A second press then shows that files already on the disk
// are not copied again.
TEST_F(SyncWindow, FolderSyncCopiesWithProgressAndEndsWithItsMessage) {
    add_report("CT报告", "Zem_Files", "2024-05-05", "1.zem", "one");
    add_report("CT报告", "Excel_Files", "2024-05-05", "1.xlsx", std::string(5000, 'x'));
    const fs::path disk = add_disk("a", 100 * kMb);
    zsync::SYNC_folder& w = open();
    std::vector<double> bar;
    // Connected before the press, so that changes made at the very start of the run are noted too.
    w.ProgressBar1.changed.connect(
        [&](forms::Control&, forms::Prop) { bar.push_back(w.ProgressBar1.Value()); });

    w.CommandButton1.user_click();
    // The press only prepares the run; the copying waits for the clock. The window is disabled
    // already, which keeps a second press out in between.
    EXPECT_FALSE(w.Enabled());
    EXPECT_FALSE(w.CommandButton2.Enabled());
    EXPECT_EQ(w.CommandButton1.Caption(), "同步中... ...");
    EXPECT_EQ(w.CommandButton1.ForeColor(), vb::RGB(255, 0, 0));
    EXPECT_TRUE(w.ProgressBar1.Visible());
    // Two kinds of files and one day folder under each make four subfolders; the report folder
    // itself is not counted.
    EXPECT_EQ(state.subfolder_total, 4);
    EXPECT_TRUE(fs::is_directory(disk / "CT报告"));

    rt.advance(200);
    EXPECT_EQ(tree(disk / "CT报告"), tree(folder / "d/CT报告"));
    // The target "E:\" already ends in a backslash and another is put before the folder's name, so
    // the stored path has two in a row.
    EXPECT_EQ(state.dest_root_path, "E:\\\\CT报告");
    EXPECT_FALSE(bar.empty());
    rt.advance(200);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"   同步完成   "});
    EXPECT_EQ(rt.message_boxes()[0].icon, MsgIcon::Information);
    EXPECT_EQ(rt.message_boxes()[0].title, "同步文件");
    EXPECT_FALSE(w.ProgressBar1.Visible());
    EXPECT_EQ(w.Label5.Caption(), "");
    // The counters of the run are cleared at its end, so the next run starts its progress from
    // nothing.
    EXPECT_EQ(state.subfolder_total, 0);
    EXPECT_FALSE(state.progress_by_count);
    EXPECT_EQ(w.CommandButton1.Caption(), "文件夹同步");
    EXPECT_EQ(w.CommandButton1.ForeColor(), vb::RGB(0, 0, 255));
    EXPECT_TRUE(w.CommandButton1.Enabled());
    expect_idle(w);

    // A second run copies nothing and counts by subfolders (the disk holds the whole size).
    files.copies.clear();
    w.CommandButton1.user_click();
    rt.advance(400);
    EXPECT_TRUE(files.copies.empty());
    EXPECT_EQ(box_texts().back(), "   同步完成   ");
}

// The copy of one of two files fails for want of space. The run goes on to the other file, and its
// final message gives the number of failures and their cause in place of the usual text.
TEST_F(SyncWindow, ARunWithFailuresReportsThemInsteadOfDone) {
    add_report("CT报告", "Zem_Files", "2024-05-05", "1.zem", "one");
    add_report("CT报告", "Zem_Files", "2024-05-05", "2.zem", "two");
    const fs::path disk = add_disk("a", 100 * kMb);
    // Failures are set by file name, so 2.zem is copied as usual.
    files.copy_failures["1.zem"] = std::errc::no_space_on_device;
    zsync::SYNC_folder& w = open();
    w.CommandButton1.user_click();
    rt.advance(400);
    EXPECT_EQ(box_texts(),
              std::vector<std::string>{"同步未完成: 1 个文件或文件夹未能复制\r\n目标磁盘空间不足"});
    EXPECT_EQ(rt.message_boxes()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(test_support::read_bytes(disk / "CT报告/Zem_Files/2024-05-05/2.zem"), "two");
    expect_idle(w);
}

// The two paths are written straight into the text fields, past the pickers and their checks, so
// the press itself has to find the fault. Each case must end with one message and an idle window,
// ready for the next case.
TEST_F(SyncWindow, FoldersAreCheckedBeforeASyncStarts) {
    struct Case {
        const char* what;
        const char* text1;
        const char* text2;
        bool creation_fails;
        const char* message;
        // Matters only in the cases where creation fails. The default stands for a write-protected
        // disk; the last two cases replace it with errors about the name, which share one message.
        std::errc failure = std::errc::read_only_file_system;
    };
    const Case cases[] = {
        {"no target", "D:\\CT报告", "", false, "目标文件夹不存在,请选择正确文件夹"},
        {"target gone", "D:\\CT报告", "E:\\gone", false, "目标文件夹不存在,请选择正确文件夹"},
        {"no report folder", "", "E:\\", false, "报告文件夹不存在,请选择正确文件夹"},
        {"write-protected disk", "D:\\CT报告", "E:\\", true,
         "目标文件夹无法创建,请检查磁盘是否写保护"},
        {"a name the disk cannot hold", "D:\\CT报告", "E:\\", true,
         "目标磁盘不能保存此文件夹名称,无法创建文件夹", std::errc::invalid_argument},
        {"a name too long for the disk", "D:\\CT报告", "E:\\", true,
         "目标磁盘不能保存此文件夹名称,无法创建文件夹", std::errc::filename_too_long},
    };
    put_file(folder / "d/CT报告/a.zem", "a");
    add_disk("a", 100 * kMb);
    zsync::SYNC_folder& w = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.Text1.set_Text(c.text1);
        w.Text2.set_Text(c.text2);
        // Set anew in each case, so that a failure asked for by one does not carry over into the
        // next.
        files.fail_creation = c.creation_fails;
        files.create_failure = c.failure;
        const std::size_t boxes = rt.message_boxes().size();
        // Enabled by hand, so that the press reaches the checks whatever the button rule has last
        // decided.
        w.CommandButton1.set_Enabled(true);
        w.CommandButton1.user_click();
        // The clock has not moved since the press: the folders are checked in the press itself,
        // before a run is planned.
        ASSERT_EQ(rt.message_boxes().size(), boxes + 1);
        EXPECT_EQ(rt.message_boxes().back().text, c.message);
        EXPECT_EQ(rt.message_boxes().back().title, "同步文件");
        EXPECT_EQ(w.CommandButton1.Caption(), "文件夹同步");
        expect_idle(w);
        EXPECT_FALSE(w.ProgressBar1.Visible());
    }
}

// The disk holds the report folder's name in small letters, first as a file and then as a folder.
// The file must stop the sync, and the folder must be used as it stands; a comparison that minds
// the case would make a second folder beside it.
TEST_F(SyncWindow, TheReportFolderOnTheDiskIsFoundWithoutRegardToLetterCase) {
    add_report("CT报告", "Zem_Files", "2024-05-06", "r.zem", "z");
    const fs::path disk = add_disk("a", 100 * kMb);
    zsync::SYNC_folder& w = open();

    // A file of that name is in the way: said so, nothing is made beside it.
    test_support::write_bytes(disk / "ct报告", "a file");
    w.CommandButton1.user_click();
    EXPECT_EQ(box_texts(), std::vector<std::string>{"目标文件夹中已有同名的文件,无法创建文件夹"});
    EXPECT_EQ(tree(disk), (std::map<std::string, std::string>{{"ct报告", "a file"}}));
    expect_idle(w);

    // A folder of that name is the destination, in both the folder sync and the quick sync.
    fs::remove(disk / "ct报告");
    // The subfolder is in small letters too, so the match has to work below the top folder as
    // well.
    fs::create_directories(disk / "ct报告/zem_files");
    w.CommandButton1.user_click();
    rt.advance(400);
    w.CommandButton3.user_click();
    rt.advance(200);
    // Starts at the second box; the first is the refusal already checked above.
    EXPECT_EQ(box_texts(1),
              (std::vector<std::string>{"   同步完成   ", "   今日CT报告同步完成   "}));
    // One file under the small-letter names: the quick sync neither copied it a second time nor
    // made a folder in capitals.
    EXPECT_EQ(tree(disk),
              (std::map<std::string, std::string>{{"ct报告/zem_files/2024-05-06/r.zem", "z"}}));
}

// Walks both pickers through a cancelled choice, a drive's root, a usable folder and a folder
// outside the drives. A choice that fails clears the path, so an earlier folder cannot stay behind
// as the one to be synced.
TEST_F(SyncWindow, PickersAndTheirHints) {
    put_file(folder / "d/CT报告/a.zem", std::string(kMb, 'a'));
    put_file(folder / "d/other/b.zem", std::string(2 * kMb, 'b'));
    zsync::SYNC_folder& w = open();

    // An empty answer stands for a chooser that was cancelled. The folder found at the opening is
    // dropped as well, not kept.
    rt.answer_next_folder(std::nullopt);
    w.Command1.user_click();
    EXPECT_EQ(w.Text1.Text(), "");
    EXPECT_EQ(w.Label3.Caption(), "请重新选择文件夹");
    EXPECT_EQ(state.source_size_mb, 0);

    rt.answer_next_folder("D:\\");
    w.Command1.user_click();
    EXPECT_EQ(rt.message_boxes().back().text, "不能选择选择驱动器目录 !");
    EXPECT_EQ(w.Label3.Caption(), "");

    // The chooser answers with a folder of this computer: named through the drives.
    rt.answer_next_folder((folder / "d/other").string());
    w.Command1.user_click();
    EXPECT_EQ(w.Text1.Text(), "D:\\other");
    EXPECT_EQ(w.Label3.Caption(), "当前文件目录大小:  2.0 M");
    EXPECT_DOUBLE_EQ(state.source_size_mb, 2.0);

    // A folder outside every drive cannot be reached by the program's paths: no choice, and
    // the operator is told why, for either chooser.
    for (forms::CommandButton* chooser : {&w.Command1, &w.Command2}) {
        // Counted afresh for each chooser, so that each has to show a box of its own.
        const std::size_t boxes = rt.message_boxes().size();
        rt.answer_next_folder("/");
        chooser->user_click();
        EXPECT_EQ((chooser == &w.Command1 ? w.Text1 : w.Text2).Text(), "") << chooser->Name();
        ASSERT_EQ(rt.message_boxes().size(), boxes + 1) << chooser->Name();
        EXPECT_NE(rt.message_boxes().back().text.find("不在仪器的磁盘或U盘上"), std::string::npos);
        EXPECT_NE(rt.message_boxes().back().text.find("/"), std::string::npos);
    }

    rt.answer_next_folder(std::nullopt);
    w.Command2.user_click();
    EXPECT_EQ(w.Text2.Text(), "");
    EXPECT_EQ(w.Label4.Caption(), "请重新选择文件目录");
    EXPECT_EQ(state.target_free_mb, 0);
}

// The refused choices come first and the accepted ones after them, on the same window, so the
// later cases also show that a refusal does not block a good choice that follows.
TEST_F(SyncWindow, TheTargetPickerTakesOnlyAFolderOnARemovableDisk) {
    put_file(folder / "d/CT报告/a.zem", std::string(kMb, 'a'));
    const fs::path disk = add_disk("a", 10 * kMb);
    fs::create_directories(disk / "备份");
    const fs::path gone = add_disk("b", 10 * kMb);
    // back() is disk b, added just before. The entry stays in the table and its folder still
    // exists, so the mount state alone tells that it is no target.
    drives->disks.back().mounted = false;  // pulled: its mount point is a bare folder
    zsync::SYNC_folder& w = open();
    const struct {
        const char* what;
        std::string answer;
        std::string taken;  // empty: refused
    } cases[] = {
        {"the instrument's own disk", "D:\\CT报告", ""},
        {"the bare mount point of a pulled disk", gone.string(), ""},
        {"a folder of a removable disk", (disk / "备份").string(), "E:\\备份"},
        {"a removable disk's root", "E:\\", "E:\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t boxes = rt.message_boxes().size();
        rt.answer_next_folder(c.answer);
        w.Command2.user_click();
        EXPECT_EQ(w.Text2.Text(), c.taken);
        // A refusal must undo the target completely: path, free space and button. Otherwise a run
        // could start towards a folder that was turned down.
        if (c.taken.empty()) {
            ASSERT_EQ(rt.message_boxes().size(), boxes + 1);
            const auto& box = rt.message_boxes().back();
            EXPECT_NE(box.text.find("所选文件夹不在移动磁盘上"), std::string::npos) << box.text;
            EXPECT_EQ(box.title, "提示");
            EXPECT_EQ(w.Label4.Caption(), "请重新选择文件目录");
            EXPECT_EQ(state.target_free_mb, 0);
            EXPECT_FALSE(w.CommandButton1.Enabled());
        } else {
            EXPECT_EQ(rt.message_boxes().size(), boxes);
            // The free space is that of the whole disk, 10 MB, also when a subfolder was chosen; 1
            // MB of reports fits, so the button is enabled.
            EXPECT_EQ(w.Label4.Caption(), "E:剩余空间:  10.0 M");
            EXPECT_TRUE(w.CommandButton1.Enabled());
            EXPECT_EQ(w.CommandButton1.Caption(), "文件夹同步");
        }
    }
}

// The window opens with neither reports nor a disk. A good target with 10 MB free is then chosen,
// and the button must still ask for a report folder: zero bytes to copy counts as ready only when
// a folder was really chosen.
TEST_F(SyncWindow, WithoutAReportFolderTheTargetPickerKeepsTheButtonDisabled) {
    zsync::SYNC_folder& w = open();
    add_disk("a", 10 * kMb);
    // The disk was added after the opening and the clock has not moved since, so the disks are
    // looked up here, before the chooser's answer names E:.
    platform::drives::removable_disks();
    rt.answer_next_folder("E:\\");
    w.Command2.user_click();
    EXPECT_EQ(w.Label4.Caption(), "E:剩余空间:  10.0 M");
    EXPECT_DOUBLE_EQ(state.target_free_mb, 10.0);
    EXPECT_FALSE(w.CommandButton1.Enabled());
    EXPECT_EQ(w.CommandButton1.Caption(), "请选择正确文件夹");
}

// Runs the quick sync for both modes, with reports of today and without. Each case compares the
// whole content of the target disk, so the report filed under the day before would show up if it
// were copied by mistake.
TEST_F(SyncWindow, QuickSyncOfTodaysReports) {
    struct Case {
        const char* what;
        const char* mode;
        bool workbooks;
        bool report_files;
        std::vector<std::string> messages;
        std::map<std::string, std::string> disk;
    };
    const Case cases[] = {
        {"CT both kinds",
         zsync::kSyncCt,
         true,
         true,
         {"   今日CT报告同步完成   "},
         {{"CT报告/Excel_Files/2024-05-06/r.xlsx", "x"},
          {"CT报告/Zem_Files/2024-05-06/r.zem", "z"}}},
        {"PT report files only",
         zsync::kSyncPt,
         false,
         true,
         {"   今日PT报告同步完成   "},
         {{"PT报告/Zem_Files/2024-05-06/r.zem", "z"}}},
        {"CT none today", zsync::kSyncCt, false, false, {"   今日无报告生成,操作被取消   "}, {}},
        {"PT none today", zsync::kSyncPt, false, false, {"  今日无报告生成,操作被取消  "}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The drives, the disks and their contents are rebuilt for each case; only the list of
        // message boxes goes on growing, which is why its length is noted.
        fs::remove_all(folder / "d");
        fs::remove_all(folder / "media");
        drives->disks.clear();
        const std::size_t boxes = rt.message_boxes().size();
        // One side is made a std::string so that the texts are compared and not the two pointers.
        const std::string root = c.mode == std::string(zsync::kSyncCt) ? "CT报告" : "PT报告";
        add_report(root, "Zem_Files", "2024-05-05", "old.zem", "yesterday");
        if (c.workbooks) add_report(root, "Excel_Files", "2024-05-06", "r.xlsx", "x");
        if (c.report_files) add_report(root, "Zem_Files", "2024-05-06", "r.zem", "z");
        add_disk("a", kMb);  // less than the reports need: the quick sync runs anyway
        const fs::path disk = add_disk("b", kMb);
        zsync::SYNC_folder& w = open(c.mode);
        // Emptied so that the check after the run can tell whether the run itself named the root.
        w.Text1.set_Text("");

        w.CommandButton3.user_click();
        // Checked before the clock moves: the press has already chosen the last disk, and the
        // label names that one alone. Disk a must stay empty to the end.
        EXPECT_EQ(w.Label4.Caption(), "F: 可移动磁盘,剩余空间: 1.0 M    \r\n");
        EXPECT_EQ(w.CommandButton3.Caption(), "同步当日报告中... ...");
        EXPECT_FALSE(w.Enabled());
        rt.advance(200);
        EXPECT_EQ(box_texts(boxes), c.messages);
        EXPECT_EQ(rt.message_boxes().back().title, "同步文件");
        EXPECT_EQ(tree(disk), c.disk);
        EXPECT_TRUE(tree(folder / "media/a").empty());
        // PT mode names its root before looking for today's reports; CT mode only once found.
        const bool named = c.mode == std::string(zsync::kSyncPt) || !c.disk.empty();
        EXPECT_EQ(w.Text1.Text(), named ? "D:\\" + root : "");
        // The first two characters of the root's name, CT or PT, are plain ASCII, so cutting two
        // bytes does not split a character.
        EXPECT_EQ(w.CommandButton3.Caption(), "快速同步当日" + root.substr(0, 2) + "报告");
        expect_idle(w);
        EXPECT_TRUE(w.CommandButton1.Enabled());
        if (!c.disk.empty()) {
            // The size is worked out again when reports were found; a few bytes round to 0.0 M.
            EXPECT_EQ(w.Label3.Caption(), root + "总大小:  0.0 M");
        }
    }
}

// The press itself finds that there is no disk: the message is there without the clock moving, and
// the timer is off, so no run is left waiting behind the box.
TEST_F(SyncWindow, QuickSyncWithoutDisk) {
    add_report("CT报告", "Zem_Files", "2024-05-06", "r.zem", "z");
    zsync::SYNC_folder& w = open();
    w.CommandButton3.user_click();
    EXPECT_EQ(box_texts(), std::vector<std::string>{"未发现移动磁盘,请检查"});
    EXPECT_EQ(rt.message_boxes()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(w.Label4.Caption(), "未发现移动磁盘,请检查");
    EXPECT_FALSE(w.Timer3.Enabled());
    expect_idle(w);
}

// A run must hold on to the disk it began with. The window's target changes between the two
// halves, and a run that read the path again for the second half would split the reports over two
// disks.
TEST_F(SyncWindow, QuickSyncKeepsTheTargetItStartedWith) {
    add_report("CT报告", "Excel_Files", "2024-05-06", "r.xlsx", "x");
    add_report("CT报告", "Zem_Files", "2024-05-06", "r.zem", "z");
    const fs::path first = add_disk("a", 100 * kMb);
    zsync::SYNC_folder& w = open();
    // While the first half is copied a second disk arrives, then the first is pulled out
    // and put back: the window follows, the run does not.
    int copies = 0;
    fs::path second;
    files.before_copy = [&](const std::string&) {
        // The hook is called for each copy, but the new disk may arrive only once, at the first.
        if (++copies != 1) return;
        second = add_disk("z", 100 * kMb);
        // Told to the window directly, so that the target changes in the middle of the run and not
        // at a later look of the watcher.
        w.device_change(DriveChange::kArrival);
        EXPECT_EQ(w.Text2.Text(), "F:\\");
    };
    w.CommandButton3.user_click();
    rt.advance(200);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"   今日CT报告同步完成   "});
    EXPECT_EQ(tree(first),
              (std::map<std::string, std::string>{{"CT报告/Excel_Files/2024-05-06/r.xlsx", "x"},
                                                  {"CT报告/Zem_Files/2024-05-06/r.zem", "z"}}));
    EXPECT_TRUE(tree(second).empty());
    EXPECT_FALSE(fs::exists(folder / "prog/CT报告"));
}

// The disk is there, but no folder can be made on it. The quick sync gives the same message as the
// folder sync does, and the button's caption and the window must come back although nothing was
// copied.
TEST_F(SyncWindow, QuickSyncOnAWriteProtectedDiskSaysSoAndRestoresTheWindow) {
    add_report("CT报告", "Zem_Files", "2024-05-06", "r.zem", "z");
    add_disk("a", 100 * kMb);
    zsync::SYNC_folder& w = open();
    files.fail_creation = true;
    files.create_failure = std::errc::read_only_file_system;
    w.CommandButton3.user_click();
    rt.advance(200);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"目标文件夹无法创建,请检查磁盘是否写保护"});
    EXPECT_EQ(w.CommandButton3.Caption(), "快速同步当日CT报告");
    expect_idle(w);
}

TEST_F(SyncWindow, PowerOffReturnAndClose) {
    put_file(folder / "d/CT报告/a.zem", "a");
    // The command comes from the program's configuration file. The test runtime only records it,
    // so the test can compare the text without switching anything off.
    test_support::write_bytes(folder / "prog" / "zemtest.conf", "poweroff = systemctl poweroff\n");
    zsync::SYNC_folder& w = open();
    w.CommandButton4.user_click();
    ASSERT_EQ(rt.started_processes().size(), 1u);
    EXPECT_EQ(rt.started_processes()[0].command, "systemctl poweroff");
    EXPECT_TRUE(rt.message_boxes().empty());

    // While a run holds the window the operator cannot close it.
    add_disk("a", kMb);
    // Gives the watcher time to find the disk and enable the button; without it the press below
    // would not start a run.
    rt.advance(1000);
    ASSERT_TRUE(w.CommandButton1.user_click());
    EXPECT_FALSE(w.Enabled());
    EXPECT_FALSE(w.user_close());
    EXPECT_TRUE(w.Loaded());
    // Lets the run end. The same window that refused to close a moment ago can be closed now.
    rt.advance(400);

    w.CommandButton2.user_click();
    EXPECT_TRUE(main.Visible());
    EXPECT_FALSE(w.Loaded());
}

// Uses the program's own way of opening, not the fixture's. Closing must bring back the hidden
// main window and drop the sync window, after which `w` must not be used. The second opening has
// to take up the mode set in between.
TEST_F(SyncWindow, OpenedByTheProgramAndGoneWhenClosed) {
    state.sync_mode = zsync::kSyncPt;
    zsync::SYNC_folder& w = zsync::show_sync_window(state, main);
    EXPECT_EQ(zsync::sync_window(), &w);
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.Frame1.Caption(), " PT 同步目录设置");
    main.set_Visible(false);
    EXPECT_TRUE(w.user_close());
    EXPECT_TRUE(main.Visible());
    EXPECT_EQ(zsync::sync_window(), nullptr);
    // The next opening runs the opening steps afresh.
    state.sync_mode = zsync::kSyncCt;
    EXPECT_EQ(zsync::show_sync_window(state, main).Frame1.Caption(), " CT 同步目录设置");
}

// Raises each event of the window by hand after the program has ended. None may change a control,
// show a box or copy a file, although a report and a disk with room for it are ready.
TEST_F(SyncWindow, OnceTheProgramHasEndedItsButtonsAndTimersRunNothing) {
    add_report("CT报告", "Zem_Files", "2024-05-06", "a.zem", "report");
    const fs::path disk = add_disk("a", 1000 * kMb);
    zsync::SYNC_folder& w = open();
    const std::size_t boxes = rt.message_boxes().size();
    std::vector<std::string> changed;
    // Both forms are watched, since the sync window's buttons can also show the main window. The
    // watching begins before the end of the program, so the first change would be caught.
    for (forms::Form* form : {static_cast<forms::Form*>(&w), static_cast<forms::Form*>(&main)}) {
        form->control_changed.connect(
            [&](forms::Control& c, forms::Prop) { changed.push_back(c.Name()); });
    }
    // A local object held until the test returns, so all the events below are raised while it
    // exists.
    const test_support::HandlersRefused program_ended;
    for (forms::CommandButton* button : {&w.Command1, &w.Command2, &w.CommandButton1,
                                         &w.CommandButton2, &w.CommandButton3, &w.CommandButton4}) {
        // Click() raises the event itself, so a disabled button cannot hide a handler that would
        // still run.
        button->Click();
    }
    for (forms::IntervalTimer* timer : {&w.Timer1, &w.Timer2, &w.Timer3}) timer->Timer();
    int cancel = 0;
    w.QueryUnload(cancel, 0);
    w.Load();
    // Compared with an empty list, so that a failure prints the names of the controls that
    // changed.
    EXPECT_EQ(changed, std::vector<std::string>{});
    EXPECT_EQ(rt.message_boxes().size(), boxes);
    EXPECT_TRUE(fs::is_empty(disk)) << "a sync ran";
}

}  // namespace
