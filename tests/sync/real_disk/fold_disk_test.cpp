// A disk that folds letter case by Unicode, as exFAT does (tests/sync/fold_disk, in user space):
// names that differ only in the case of a fullwidth or accented letter are never lost one for
// the other, run after run, by the engine and by the window's quick sync; a name the disk takes
// for another's by a rule the program does not share (a dotless ı is an i to the disk) fails
// the copy and leaves the report there; a folder whose parent could not be flushed is made and
// flushed again by the next run. Each with a driver that refuses a rename that must not
// replace, and with one that knows no such rename. Skipped, saying why, where file systems in
// user space cannot be mounted.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/config.h"
#include "platform/paths.h"
#include "sync/sync_folder.h"
#include "tests/sync/case_twins.h"
#include "tests/sync/real_disk/mounted_disk.h"
#include "tests/sync/real_disk/private_mounts.h"
#include "tests/sync/sync_fixtures.h"
#include "tests/sync/sync_window_fixture.h"

namespace {

using namespace sync_test;

// The two drivers: one that can be asked not to replace a name, one that cannot.
const char* const kDrivers[] = {"", "--no-rename-flags"};

// Twins of a fullwidth and of an accented name, files and folders; what a disk that folds them
// keeps is the first of each pair (sorted by bytes, the upper case first), untouched.
const std::map<std::string, std::string> kTwins = {{"ＣＴ１.zem", "fullwidth upper"},
                                                   {"ｃｔ１.zem", "fullwidth lower"},
                                                   {"É1.zem", "accented upper"},
                                                   {"é1.zem", "accented lower"},
                                                   {"Ä/a.zem", "folder upper"},
                                                   {"ä/a.zem", "folder lower"},
                                                   {"plain.zem", "plain"}};
const std::map<std::string, std::string> kTwinsKept = {{"ＣＴ１.zem", "fullwidth upper"},
                                                       {"É1.zem", "accented upper"},
                                                       {"Ä/a.zem", "folder upper"},
                                                       {"plain.zem", "plain"}};

class FoldDisk : public real_disk::MountedDiskTest {
  protected:
    // Mounts a fresh disk with the driver's options; false (the test skipped) where it cannot.
    bool mount(const std::string& options) {
        unmount();
        if (const auto why = real_disk::mount_fold_disk(disk(), options)) {
            skip_reason = *why;
            return false;
        }
        mounted_now();
        return true;
    }
    // Three runs on a fresh disk of each driver: each says `text` and leaves `kept`.
    void expect_three_runs(const std::string& text,
                           const std::map<std::string, std::string>& kept) {
        for (const char* driver : kDrivers) {
            SCOPED_TRACE(driver);
            if (!mount(driver)) GTEST_SKIP() << skip_reason;
            for (int pass = 0; pass < 3; ++pass) {
                SCOPED_TRACE(pass);
                EXPECT_EQ(run(), text);
                EXPECT_EQ(tree(disk() / "reports"), kept);
            }
        }
    }

    std::string skip_reason;
};

// What a run from the report folder `source` (Windows-style) says of the twins of kTwins that
// are not kept.
std::string twins_left_out_text(const std::string& source) {
    return "同步未完成: 3 个文件或文件夹未能复制\r\n"
           "其中 3 个在目标磁盘上与另一名称视为同名,未复制:\r\n"
           "    " +
           source +
           "\\é1.zem\r\n"
           "    " +
           source +
           "\\ｃｔ１.zem\r\n"
           "    " +
           source + "\\ä";
}

TEST_F(FoldDisk, TwinsOfAFullwidthOrAccentedLetterAreNeverLost) {
    put_files(folder / "d/reports", kTwins);
    expect_three_runs(twins_left_out_text("D:\\reports"), kTwinsKept);
}

TEST_F(FoldDisk, ANameTheDiskTakesForAnothersFailsTheCopyAndLeavesTheReport) {
    put_file(folder / "d/reports/file.zem", "the report");
    put_file(folder / "d/reports/fıle.zem", "another report", 10);
    expect_three_runs(
        "同步未完成: 1 个文件或文件夹未能复制\r\n"
        "其中 1 个在目标磁盘上与另一名称视为同名,未复制:\r\n"
        "    D:\\reports\\fıle.zem",
        {{"file.zem", "the report"}});
}

// Two report folders that only the disk takes for one (a disk that folds "ß" to "ss", one that
// takes a dotless "ı" for an "i", as exFAT does), each with a report of the same name: the
// second folder is never entered (its report would meet the other's), it counts as a twin, and
// the first folder's report stays as it was, run after run.
TEST_F(FoldDisk, FoldersThatOnlyTheDiskTakesForOneAreNeverEntered) {
    const struct {
        const char* disk;
        const char* kept;
        const char* twin;
    } cases[] = {{"--fold-sharp-s", "STRASSE", "Straße"}, {"", "LIST", "lıst"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.twin);
        fs::remove_all(folder / "d");
        put_file(folder / "d/reports" / c.kept / "CT_001.zem", "the first folder's report");
        put_file(folder / "d/reports" / c.twin / "CT_001.zem", "the second's", 10);
        for (const char* driver : kDrivers) {
            SCOPED_TRACE(driver);
            if (!mount(std::string(c.disk) + " " + driver)) GTEST_SKIP() << skip_reason;
            for (int pass = 0; pass < 3; ++pass) {
                SCOPED_TRACE(pass);
                EXPECT_EQ(run(),
                          "同步未完成: 1 个文件或文件夹未能复制\r\n"
                          "其中 1 个在目标磁盘上与另一名称视为同名,未复制:\r\n"
                          "    D:\\reports\\" +
                              std::string(c.twin));
                EXPECT_EQ(tree(disk() / "reports"),
                          (std::map<std::string, std::string>{
                              {std::string(c.kept) + "/CT_001.zem", "the first folder's report"}}));
            }
        }
    }
}

// The same at the top: the report folder's own name on a disk that already holds a folder it
// takes for that name.
TEST_F(FoldDisk, AReportFolderTheDiskTakesForAnothersIsNotEntered) {
    put_file(folder / "d/Straße/CT_001.zem", "the other report");
    put_file(folder / "d/STRASSE/CT_001.zem", "this report", 10);
    if (!mount("--fold-sharp-s")) GTEST_SKIP() << skip_reason;
    EXPECT_TRUE(sync_test::run_on_e("D:\\Straße", "E:\\Straße").complete());
    for (int pass = 0; pass < 2; ++pass) {
        const zsync::SyncOutcome outcome = sync_test::run_on_e("D:\\STRASSE", "E:\\STRASSE");
        EXPECT_EQ(zsync::incomplete_sync_text(outcome),
                  "同步未完成: 1 个文件或文件夹未能复制\r\n"
                  "其中 1 个在目标磁盘上与另一名称视为同名,未复制:\r\n"
                  "    D:\\STRASSE");
        EXPECT_EQ(tree(disk()),
                  (std::map<std::string, std::string>{{"Straße/CT_001.zem", "the other report"}}));
    }
}

// A disk that stores names decomposed (NFD) lists "É" as "E" and a combining accent: the report
// written composed is the same report on the next run, not a name taken by another.
TEST_F(FoldDisk, ADiskThatStoresNamesDecomposedHoldsTheSameReportsRunAfterRun) {
    put_file(folder / "d/reports/É1.zem", "accented");
    put_file(folder / "d/reports/Ä/a.zem", "in an accented folder");
    put_file(folder / "d/reports/plain.zem", "plain");
    const std::map<std::string, std::string> decomposed = {
        {"E\xCC\x81"
         "1.zem",
         "accented"},
        {"A\xCC\x88/a.zem", "in an accented folder"},
        {"plain.zem", "plain"}};
    for (const char* driver : kDrivers) {
        SCOPED_TRACE(driver);
        if (!mount(std::string("--decomposed ") + driver)) GTEST_SKIP() << skip_reason;
        for (int pass = 0; pass < 3; ++pass) {
            SCOPED_TRACE(pass);
            EXPECT_EQ(run(), "   同步完成   ");
            EXPECT_EQ(tree(disk() / "reports"), decomposed);
        }
    }
}

// The folder of a name made on the disk, read from the driver's log ("mkdir /a/b": "/a").
std::string parent_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

TEST_F(FoldDisk, AFolderWhoseParentCouldNotBeFlushedIsMadeAndFlushedAgain) {
    put_file(folder / "d/reports/a.zem", "a");
    const fs::path log = folder / "driver.log";
    if (!mount("--fail-folder-flushes=1 --log=" + log.string())) GTEST_SKIP() << skip_reason;
    EXPECT_EQ(run(), "同步未完成: 1 个文件或文件夹未能复制");
    EXPECT_EQ(run(), "   同步完成   ");
    EXPECT_EQ(tree(disk() / "reports"), (std::map<std::string, std::string>{{"a.zem", "a"}}));
    // Every folder on the disk now was made, then its parent flushed.
    std::vector<std::string> lines;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "mkdir /reports");
    EXPECT_EQ(lines.at(1), "flush failed /");
    std::size_t last_made = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "mkdir /reports") last_made = i;
    }
    ASSERT_LT(last_made, lines.size());
    EXPECT_NE(std::find(lines.begin() + static_cast<long>(last_made), lines.end(),
                        "flush " + parent_of("/reports")),
              lines.end());
}

// The window's quick sync onto the disk that folds case, three presses.
class FoldDiskWindow : public SyncWindowTest {
  protected:
    void TearDown() override {
        window.reset();
        if (mounted) real_disk::pull(disk);
    }
    fs::path disk;
    bool mounted = false;
};

TEST_F(FoldDiskWindow, TheQuickSyncNeverSaysCompleteWithATwinLost) {
    disk = add_disk("fold", 100 * kMb);
    if (const auto why = real_disk::mount_fold_disk(disk)) GTEST_SKIP() << *why;
    mounted = true;
    for (const auto& [name, bytes] : kTwins)
        add_report("CT报告", "Zem_Files", "2024-05-06", name, bytes);
    zsync::SYNC_folder& w = open();
    ASSERT_EQ(w.Text2.Text(), "E:\\");
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        const std::size_t boxes = rt.message_boxes().size();
        w.CommandButton3.user_click();
        rt.advance(1000);
        EXPECT_EQ(box_texts(boxes), std::vector<std::string>{
                                        twins_left_out_text("D:\\CT报告\\Zem_Files\\2024-05-06")});
        EXPECT_EQ(tree(disk / "CT报告/Zem_Files/2024-05-06"), kTwinsKept);
    }
}

}  // namespace
