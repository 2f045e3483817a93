// The folder sync engine where a report folder or a disk holds something unusual: names that
// differ only in letter case, symbolic links, the leftovers of a cut-off copy, names as long as
// a name may be, a pipe put where a report was, a disk on which folders cannot be made; and
// the order of the calls that put the copies on the disk.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/fs_at.h"
#include "sync/sync_folder.h"
#include "tests/support/own_test_trace.h"
#include "tests/sync/engine_fixture.h"

namespace {

using namespace sync_test;

TEST_F(Engine, NamesThatDifferOnlyInCaseAreCopiedWhereTheDiskKeepsThemApart) {
    // Sorted by bytes: "Report.zem" comes before "report.zem", "Day" before "day".
    put_file(src("Report.zem"), "upper case");
    put_file(src("report.zem"), "lower");
    put_file(src("Day/a.zem"), "Day");
    put_file(src("day/a.zem"), "day, longer");
    put_file(src("plain.zem"), "plain");

    CaseFoldingFiles folding;
    const struct {
        const char* target;
        zsync::SyncFiles* files;
        std::map<std::string, std::string> kept;
        std::int64_t twins;  // reported and left out
    } targets[] = {
        {"case-sensitive", &files, tree(folder / "d/CT报告"), 0},
        {"case-insensitive",
         &folding,
         {{"Day/a.zem", "Day"}, {"Report.zem", "upper case"}, {"plain.zem", "plain"}},
         2},
    };
    for (const auto& t : targets) {
        SCOPED_TRACE(t.target);
        fs::remove_all(folder / "e/CT报告");
        through = t.files;
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            const zsync::SyncOutcome outcome = run();
            EXPECT_EQ(outcome.files_copied, pass == 0 ? 5 - t.twins : 0);
            EXPECT_EQ(outcome.files_up_to_date, pass == 0 ? 0 : 5 - t.twins);
            EXPECT_EQ(outcome.case_twins, t.twins);
            EXPECT_EQ(outcome.failures, t.twins);
            if (t.twins == 0) {
                EXPECT_TRUE(outcome.complete());
            } else {
                EXPECT_EQ(outcome.failed,
                          (std::vector<std::string>{"D:\\CT报告\\report.zem", "D:\\CT报告\\day"}));
                EXPECT_EQ(zsync::incomplete_sync_text(outcome),
                          "同步未完成: 2 个文件或文件夹未能复制\r\n"
                          "其中 2 个在目标磁盘上与另一名称视为同名,未复制:\r\n"
                          "    D:\\CT报告\\report.zem\r\n"
                          "    D:\\CT报告\\day");
            }
            EXPECT_EQ(tree(folder / "e/CT报告"), t.kept);
        }
    }
}

TEST_F(Engine, TwinsOnADiskThatKeepsThemApartMeetTheirOwnNamesRunAfterRun) {
    // The disk holds one of the names in a third case: a twin takes it, the other is new, and
    // a second run finds both.
    put_file(src("Report.zem"), "upper case", 10);
    put_file(src("report.zem"), "lower", 10);
    put_file(dst("REPORT.ZEM"), "old");
    const zsync::SyncOutcome first = run();
    EXPECT_TRUE(first.complete());
    EXPECT_EQ(first.files_copied, 2);
    EXPECT_EQ(tree(folder / "e/CT报告"),
              (std::map<std::string, std::string>{{"REPORT.ZEM", "upper case"},
                                                  {"report.zem", "lower"}}));
    const zsync::SyncOutcome second = run();
    EXPECT_TRUE(second.complete());
    EXPECT_EQ(second.files_copied, 0);
    EXPECT_EQ(second.files_up_to_date, 2);
}

TEST_F(Engine, TheSameCaseIsMatchedFirst) {
    // The disk holds both names (a case-sensitive disk): each source file meets its own.
    put_file(src("Report.zem"), "upper case", 10);
    put_file(src("report.zem"), "lower", 10);
    put_file(dst("Report.zem"), "old upper");
    put_file(dst("report.zem"), "old lower");
    const zsync::SyncOutcome outcome = run();
    EXPECT_TRUE(outcome.complete());
    EXPECT_EQ(outcome.files_copied, 2);
    EXPECT_EQ(tree(folder / "e/CT报告"),
              (std::map<std::string, std::string>{{"Report.zem", "upper case"},
                                                  {"report.zem", "lower"}}));
}

TEST_F(Engine, LinksAreNeitherFollowedNorCopiedAndTheRunEndsAtOnce) {
    put_file(folder / "outside/secret.zem", "not a report");
    fs::create_directories(folder / "outside2");
    put_file(src("a.zem"), "a");
    put_file(src("Zem_Files/x.zem"), "x");
    fs::create_directory_symlink("..", src("loop1"));
    fs::create_directories(src("sub"));
    fs::create_directory_symlink("..", src("sub/loop2"));
    fs::create_directory_symlink(folder / "outside", src("outside"));
    fs::create_symlink(folder / "outside/secret.zem", src("outside.zem"));
    // On the disk, a link where the report folder's subfolder goes leads elsewhere.
    put_file(dst("keep.txt"), "disk");
    fs::create_directory_symlink(folder / "outside2", dst("Zem_Files"));

    const auto started = std::chrono::steady_clock::now();
    zsync::FolderSyncEngine engine(state, files, progress);
    engine.count_subfolders(kSource);
    const zsync::SyncOutcome outcome = run();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));

    EXPECT_EQ(state.subfolder_total, 2);
    EXPECT_EQ(outcome.files_copied, 1);
    EXPECT_EQ(outcome.not_regular, 4);
    EXPECT_EQ(outcome.name_clashes, 1);
    EXPECT_EQ(outcome.failures, 5);
    EXPECT_EQ(zsync::incomplete_sync_text(outcome),
              "同步未完成: 5 个文件或文件夹未能复制\r\n"
              "其中 1 个与目标中同名(不分大小写)的文件夹或文件冲突\r\n"
              "其中 4 个是链接或特殊文件,未复制");
    EXPECT_EQ(tree(folder / "e/CT报告"),
              (std::map<std::string, std::string>{{"a.zem", "a"}, {"keep.txt", "disk"}}));
    EXPECT_TRUE(fs::is_empty(folder / "outside2"));
    EXPECT_EQ(tree(folder / "outside"),
              (std::map<std::string, std::string>{{"secret.zem", "not a report"}}));
}

TEST_F(Engine, TheLeftoversOfACutOffCopyGoAtTheNextRunAndNothingElse) {
    put_file(src("a.zem"), "a");
    put_file(src("day/b.zem"), "b");
    put_file(dst(".zemsync~Ab12Cd.tmp"), "half a copy");
    put_file(dst("day/.zemsync~000000.tmp"), "half a copy");
    // Not the copy's own: the operator's files of a like shape, other lengths, other letters.
    const std::map<std::string, std::string> operators = {{".~zcAb12Cd", "the operator's"},
                                                          {"day/.~zc000000", "the operator's"},
                                                          {".zemsync~Ab12Cde.tmp", "keep"},
                                                          {".zemsync~Ab12C-.tmp", "keep"},
                                                          {".zemsync~Ab12Cd.tmp2", "keep"},
                                                          {".zemsync~Ab12Cd", "keep"},
                                                          {".hidden", "keep"},
                                                          {".a.zem.x1Y2z3", "keep"}};
    for (const auto& [name, bytes] : operators) put_file(dst(name), bytes);
    const zsync::SyncOutcome outcome = run();
    EXPECT_TRUE(outcome.complete());
    auto expected = operators;
    expected["a.zem"] = "a";
    expected["day/b.zem"] = "b";
    EXPECT_EQ(tree(folder / "e/CT报告"), expected);
    // The copies' own temporaries are of that one shape.
    for (const char* name : {".zemsync~Ab12Cd.tmp", ".zemsync~000000.tmp", ".zemsync~zzzzzz.tmp"})
        EXPECT_TRUE(platform::files::is_copy_temporary(name)) << name;
    for (const auto& [name, bytes] : operators) {
        const std::string last = fs::path(name).filename().string();
        EXPECT_FALSE(platform::files::is_copy_temporary(last)) << name;
    }
}

TEST_F(Engine, ADiskPulledBeforeTheNamesHoldsOnlyTemporariesThatTheNextRunRemoves) {
    put_file(src("a.zem"), "a");
    put_file(src("day/b.zem"), "b");
    put_file(src("day/c.zem"), "c");
    // The disk goes once every copy is written and synced, before the first takes its name;
    // it answers no more, so its temporaries stay.
    const fs::path disk = folder / "e";
    const fs::path pulled = folder / "e.pulled";
    files.after_sync = [&] {
        fs::rename(disk, pulled);
        fs::create_directories(disk);
        files.fail_removal = true;
    };
    const zsync::SyncOutcome cut = run();
    EXPECT_TRUE(cut.target_gone);
    EXPECT_EQ(cut.files_copied, 0);
    EXPECT_EQ(cut.files_not_copied, 3);
    EXPECT_TRUE(files.copies.empty());
    const auto left = tree(pulled);
    EXPECT_EQ(left.size(), 3u);
    for (const auto& [name, bytes] : left)
        EXPECT_TRUE(platform::files::is_copy_temporary(fs::path(name).filename().string())) << name;

    // Put back, the next run removes them and copies everything.
    files.after_sync = nullptr;
    files.fail_removal = false;
    fs::remove_all(disk);
    fs::rename(pulled, disk);
    const zsync::SyncOutcome next = run();
    EXPECT_TRUE(next.complete());
    EXPECT_EQ(next.files_copied, 3);
    EXPECT_EQ(tree(folder / "e/CT报告"),
              (std::map<std::string, std::string>{
                  {"a.zem", "a"}, {"day/b.zem", "b"}, {"day/c.zem", "c"}}));
}

TEST_F(Engine, ATreeOfManyFoldersIsNamedInBatchesThatHoldFewFoldersOpen) {
    // A day folder a day for most of a year: the folders of a batch are held open until its
    // copies are named, so a batch spans 128 folders at most.
    for (int day = 0; day < 200; ++day)
        put_file(src("Zem_Files/" + std::to_string(1000 + day) + "/r.zem"), "r");
    const zsync::SyncOutcome outcome = run();
    EXPECT_TRUE(outcome.complete());
    EXPECT_EQ(outcome.files_copied, 200);
    std::vector<std::size_t> syncs;
    for (std::size_t i = 0; i < files.calls.size(); ++i) {
        if (files.calls[i].rfind("sync ", 0) == 0) syncs.push_back(i);
    }
    // The first batch's sync comes after its 128 copies are written; then the rest's; then the
    // sync after the last name.
    ASSERT_EQ(syncs.size(), 3u);
    const auto writes_before = [&](std::size_t end) {
        return std::count_if(files.calls.begin(), files.calls.begin() + static_cast<long>(end),
                             [](const std::string& c) { return c.rfind("write ", 0) == 0; });
    };
    EXPECT_EQ(writes_before(syncs[0]), 128);
    EXPECT_EQ(writes_before(syncs[1]), 200);
    EXPECT_EQ(tree(folder / "e/CT报告").size(), 200u);
}

TEST_F(Engine, NamesAsLongAsANameMayBeAreCopied) {
    const std::string longest = std::string(251, 'n') + ".zem";      // 255 bytes
    const std::string chinese = std::string(240, 'n') + "报告.zem";  // 250 bytes
    put_file(src(longest), "long");
    put_file(src(chinese), "long too");
    const zsync::SyncOutcome outcome = run();
    EXPECT_TRUE(outcome.complete());
    EXPECT_EQ(outcome.files_copied, 2);
    EXPECT_EQ(test_support::read_bytes(dst(longest)), "long");
    EXPECT_EQ(test_support::read_bytes(dst(chinese)), "long too");
}

TEST_F(Engine, APipePutWhereAReportWasFailsWithoutWaiting) {
    put_file(src("a.zem"), "a");
    put_file(src("b.zem"), "b");
    put_file(src("c.zem"), "c");
    files.before_write = [&](const std::string& from) {
        if (from.substr(from.size() - 5) != "b.zem") return;
        fs::remove(src("b.zem"));
        ASSERT_EQ(::mkfifo(src("b.zem").c_str(), 0644), 0);
    };
    const zsync::SyncOutcome outcome = run();
    EXPECT_EQ(outcome.files_copied, 2);
    EXPECT_EQ(outcome.failed, std::vector<std::string>{"D:\\CT报告\\b.zem"});
    EXPECT_EQ(tree(folder / "e/CT报告"),
              (std::map<std::string, std::string>{{"a.zem", "a"}, {"c.zem", "c"}}));
}

TEST_F(Engine, AFolderThatCannotBeMadeCountsTheFilesItHolds) {
    for (const char* day : {"2024-05-01", "2024-05-02"}) {
        for (const char* name : {"1.zem", "2.zem", "3.zem"})
            put_file(src(std::string("Zem_Files/") + day + "/" + name), name);
    }
    fs::create_directories(src("empty"));
    put_file(src("top.zem"), "t");
    fs::create_directories(dst(""));
    files.fail_creation = true;
    files.create_failure = std::errc::read_only_file_system;
    const zsync::SyncOutcome outcome = run();
    EXPECT_EQ(outcome.files_copied, 1);
    // Six reports and the empty folder.
    EXPECT_EQ(outcome.failures, 7);
    EXPECT_EQ(zsync::incomplete_sync_text(outcome), "同步未完成: 7 个文件或文件夹未能复制");
}

TEST_F(Engine, NamesTheDiskCannotHoldAreToldApartFromOtherFailures) {
    put_file(src("报告.zem"), "r");
    put_file(src("busy.zem"), "b");
    put_file(src("ok.zem"), "o");
    files.copy_failures["报告.zem"] = std::errc::illegal_byte_sequence;
    files.copy_failures["busy.zem"] = std::errc::device_or_resource_busy;
    const zsync::SyncOutcome outcome = run();
    EXPECT_EQ(outcome.bad_names, 1);
    EXPECT_EQ(zsync::incomplete_sync_text(outcome),
              "同步未完成: 2 个文件或文件夹未能复制\r\n其中 1 个名称目标磁盘不能保存");
}

TEST_F(Engine, TheCopiesAreOnTheDiskBeforeTheRunEnds) {
    put_file(src("a.zem"), "a");
    put_file(src("b.zem"), "b");
    put_file(src("sub/c.zem"), "c");
    const zsync::SyncOutcome outcome = run();
    EXPECT_TRUE(outcome.complete());
    // Every temporary is written, the disk synced once, every copy named, each folder's names
    // flushed after them (where the disk's sync does not reach them), the disk synced again.
    EXPECT_EQ(files.calls,
              (std::vector<std::string>{
                  "make E:\\CT报告", "write E:\\CT报告\\a.zem", "write E:\\CT报告\\b.zem",
                  "make E:\\CT报告\\sub", "write E:\\CT报告\\sub\\c.zem", "sync E:\\",
                  "name E:\\CT报告\\a.zem", "name E:\\CT报告\\b.zem", "name E:\\CT报告\\sub\\c.zem",
                  "flush E:\\CT报告", "flush E:\\CT报告\\sub", "sync E:\\"}));
}

TEST_F(Engine, CopiesWhoseNamesCannotBeFlushedAreNoCopies) {
    put_file(src("a.zem"), "a");
    put_file(src("sub/b.zem"), "b");
    put_file(src("sub/c.zem"), "c");
    files.flush_failures = {"E:\\CT报告\\sub"};
    const zsync::SyncOutcome outcome = run();
    EXPECT_EQ(outcome.files_copied, 1);
    EXPECT_EQ(outcome.failed,
              (std::vector<std::string>{"D:\\CT报告\\sub\\b.zem", "D:\\CT报告\\sub\\c.zem"}));
    EXPECT_EQ(zsync::incomplete_sync_text(outcome), "同步未完成: 2 个文件或文件夹未能复制");
}

// The system calls of a run, as strace sees them: the disk is synced once after every copy's
// data is written and before any copy takes its name, and again after the last name; no copy
// waits for a flush of its own.
TEST(EngineSystemCalls, TheDiskIsSyncedBeforeTheRenamesAndAfterThem) {
    const test_support::OwnTestTrace trace = test_support::trace_own_test(
        "Engine.TheCopiesAreOnTheDiskBeforeTheRunEnds",
        "-e trace=fdatasync,fsync,rename,renameat,renameat2,syncfs,sync");
    if (!trace.cannot_trace.empty()) GTEST_SKIP() << trace.cannot_trace;
    EXPECT_EQ(trace.test_failed, "");
    std::vector<std::string> calls;
    for (const std::string& line : trace.lines) {
        for (const char* call :
             {"fdatasync(", "fsync(", "renameat2(", "renameat(", "rename(", "syncfs(", "sync("}) {
            const std::size_t at = line.find(call);
            if (at == std::string::npos) continue;
            // Only the run's own: renames of its temporaries, syncs of its files and disk.
            std::string name(call, std::string(call).size() - 1);
            if (name == "renameat2") name = "renameat";
            if (name.rfind("rename", 0) == 0) {
                if (line.find(".zemsync~") == std::string::npos) break;
                const std::size_t last = line.rfind('"', line.rfind('"') - 1);
                name += " " + line.substr(last + 1, line.rfind('"') - last - 1);
            }
            calls.push_back(name);
            break;
        }
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"syncfs", "renameat a.zem", "renameat b.zem",
                                               "renameat c.zem", "syncfs"}));
}

}  // namespace
