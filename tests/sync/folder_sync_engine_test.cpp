// The folder sync engine on temporary trees: which files it copies, what it never touches, how
// it reports failures and progress.

#include "sync/folder_sync_engine.h"

#include <gtest/gtest.h>

#include "platform/config.h"
#include "platform/paths.h"
#include "sync/sync_folder.h"
#include "tests/sync/engine_fixture.h"
#include "tests/sync/sync_fixtures.h"

namespace {

using namespace sync_test;

// Each case goes through two checks: compare_folder_files must give its status, then a whole run
// must leave the right content on the disk. The file names are distinct, so the 14 cases share one
// folder without meeting each other.
TEST_F(Engine, StatusTableOfOneLevel) {
    // Source time 0 unless given; each case one file on one or both sides.
    struct Case {
        const char* name;
        const char* source;  // nullptr: only in the destination
        std::int64_t source_time;
        const char* dest;  // nullptr: only in the source
        std::int64_t dest_time;
        bool dest_read_only;
        std::int32_t status;
        bool copied;
    };
    // Above zero a status is a sum: 1 source newer, 2 destination newer, 4 sizes differ, 8
    // read-only differs. So attr_newer_size is 1 + 4 + 8 = 13 and attr_dest_newer_size is 2 + 4 +
    // 8 = 14. The negative values stand alone, for a file that only one side has.
    const Case cases[] = {
        {"only_source.zem", "a", 0, nullptr, 0, false, -2, true},
        {"only_dest.zem", nullptr, 0, "a", 0, false, -1, false},
        {"same.zem", "abc", 0, "abc", 0, false, 0, false},
        {"source_newer.zem", "abc", 10, "abc", 0, false, 1, true},
        {"dest_newer.zem", "abc", 0, "abc", 10, false, 2, false},
        {"same_time_size.zem", "abcd", 0, "ab", 0, false, 4, true},
        {"newer_size.zem", "abcd", 10, "ab", 0, false, 5, true},
        {"dest_newer_size.zem", "abcd", 0, "ab", 10, false, 6, false},
        {"attr.zem", "abc", 0, "abc", 0, true, 8, false},
        {"attr_newer.zem", "abc", 10, "abc", 0, true, 9, true},
        {"attr_dest_newer.zem", "abc", 0, "abc", 10, true, 10, false},
        {"attr_size.zem", "abcd", 0, "ab", 0, true, 12, true},
        {"attr_newer_size.zem", "abcd", 10, "ab", 0, true, 13, true},
        {"attr_dest_newer_size.zem", "abcd", 0, "ab", 10, true, 14, false},
    };
    for (const Case& c : cases) {
        if (c.source != nullptr) put_file(src(c.name), c.source, c.source_time);
        if (c.dest != nullptr) {
            put_file(dst(c.name), c.dest, c.dest_time);
            // Write permission goes only after the content and the time are in place, since a
            // read-only file could not be filled. The source stays writable, and that difference
            // is what adds the 8.
            if (c.dest_read_only)
                fs::permissions(dst(c.name), fs::perms::owner_write, fs::perm_options::remove);
        }
    }
    zsync::FolderSyncEngine engine(state, files, progress);
    const auto rows = engine.compare_folder_files(kSource, kDest);
    ASSERT_TRUE(rows);
    // Keyed by name, so this test does not depend on the order of the rows.
    std::map<std::string, std::int32_t> statuses;
    for (const auto& row : *rows) statuses[row.name] = row.status;
    for (const Case& c : cases) EXPECT_EQ(statuses[c.name], c.status) << c.name;

    // Read-only copies cannot be replaced by the owner's rename rules on every system; make
    // them writable again so only the decision is tested.
    for (const Case& c : cases) {
        if (c.dest_read_only)
            fs::permissions(dst(c.name), fs::perms::owner_write, fs::perm_options::add);
    }
    const auto before = tree(folder / "e/CT报告");
    // The run compares afresh, and with the files writable again the 8 is gone: attr_size now
    // counts as 4 instead of 12, attr_newer as 1 instead of 9. The outcome in the copied column is
    // the same either way.
    const zsync::SyncOutcome outcome = run();
    EXPECT_TRUE(outcome.complete());
    const auto after = tree(folder / "e/CT报告");
    for (const Case& c : cases) {
        // A copied case must hold the source's content, any other case with a destination file
        // must still hold its old content.
        const std::string expected =
            c.copied ? std::string(c.source) : (c.dest ? std::string(c.dest) : std::string());
        EXPECT_EQ(after.count(c.name) ? after.at(c.name) : std::string(), expected) << c.name;
    }
    // Seven cases are marked copied. The count catches a needless copy that the contents cannot
    // show, such as same.zem, where both sides hold "abc".
    EXPECT_EQ(outcome.files_copied, std::count_if(std::begin(cases), std::end(cases),
                                                  [](const Case& c) { return c.copied; }));
}

// A file is copied when the disk lacks it (-2), when the source is newer (the 1 is in 1, 5, 9 and
// 13), or when only the size tells them apart, with or without the read-only difference (4 and
// 12).
TEST_F(Engine, WhichStatusesCopy) {
    for (std::int32_t status : {-2, 1, 5, 9, 13, 4, 12})
        EXPECT_TRUE(zsync::should_copy(status)) << status;
    // A newer destination wins even when the sizes differ (2, 6, 10, 14), and a read-only
    // difference alone (8) is no reason to copy.
    for (std::int32_t status : {0, 8, 2, 6, 10, 14, -1})
        EXPECT_FALSE(zsync::should_copy(status)) << status;
}

// The files are made in reverse order on both sides, so the expected rows cannot come from the
// order of creation.
TEST_F(Engine, RowsComeInSourceOrderThenDestinationOnlyFiles) {
    put_file(src("b.zem"), "1");
    put_file(src("a.zem"), "1");
    put_file(dst("z.zem"), "1");
    put_file(dst("y.zem"), "1");
    zsync::FolderSyncEngine engine(state, files, progress);
    const auto rows = engine.compare_folder_files(kSource, kDest);
    ASSERT_TRUE(rows);
    std::vector<std::string> names;
    for (const auto& row : *rows) names.push_back(row.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a.zem", "b.zem", "y.zem", "z.zem"}));
    // A destination folder that does not exist gives no result at all, which a caller can tell
    // from an empty list of rows.
    EXPECT_FALSE(engine.compare_folder_files(kSource, "E:\\absent"));
}

// The report is newer in the source, so its content is replaced under the disk's own spelling. The
// workbook has equal time and size and is left alone, though both its folder and its file name
// differ in case. The tree is compared whole, so a second file beside either one would fail the
// test.
TEST_F(Engine, NamesMatchWithoutLetterCaseAndTheDestinationKeepsItsName) {
    put_file(src("Report.ZEM"), "new content", 10);
    put_file(dst("report.zem"), "old", 0);
    put_file(src("Excel_Files/a.xlsx"), "x", 0);
    put_file(dst("excel_files/A.XLSX"), "x", 0);
    const zsync::SyncOutcome outcome = run();
    EXPECT_TRUE(outcome.complete());
    EXPECT_EQ(tree(folder / "e/CT报告"),
              (std::map<std::string, std::string>{{"excel_files/A.XLSX", "x"},
                                                  {"report.zem", "new content"}}));
}

TEST_F(Engine, TimesInTheSameSecondAreEqualAndFatStepsAreTolerated) {
    struct Case {
        std::int64_t source_s;
        long source_ns;
        std::int64_t dest_s;
        long dest_ns;
        // The difference in whole seconds must reach this step to count: with step 2, 1 s against
        // 0 s is equal, while 2 s against 0 s makes the source newer.
        int step;
        std::int32_t status;
    };
    const Case cases[] = {
        {0, 100'000'000, 0, 900'000'000, 1, 0},  // same second
        {0, 900'000'000, 1, 100'000'000, 1, 2},  // 0.2 s apart, but another second
        {1, 0, 0, 0, 1, 1},
        {1, 0, 0, 0, 2, 0},  // FAT: odd seconds stored as the even second before
        {0, 0, 1, 0, 2, 0},
        {2, 0, 0, 0, 2, 1},
        {0, 0, 2, 0, 2, 2},
    };
    for (const Case& c : cases) {
        // These two records only supply the whole second expected from the listing; the comparison
        // below uses the records read from the files.
        platform::files::FileInfo source{"a", 1, kBaseTime + c.source_s, 32};
        platform::files::FileInfo dest{"a", 1, kBaseTime + c.dest_s, 32};
        // Nanoseconds never reach the comparison: the listing rounds down to whole seconds.
        put_file(src("t.zem"), "1", c.source_s, c.source_ns);
        // Both files hold one byte, so the size never adds its 4 and the status comes from the
        // times alone. Each round overwrites the same pair.
        put_file(dst("t.zem"), "1", c.dest_s, c.dest_ns);
        const auto listed_source = platform::files::file_info("D:\\CT报告\\t.zem");
        const auto listed_dest = platform::files::file_info("E:\\CT报告\\t.zem");
        ASSERT_TRUE(listed_source && listed_dest);
        EXPECT_EQ(listed_source->last_write, source.last_write);
        EXPECT_EQ(listed_dest->last_write, dest.last_write);
        const auto rows = zsync::compare_files({*listed_source}, {*listed_dest}, c.step);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].status, c.status) << c.source_s << "." << c.source_ns << " vs "
                                            << c.dest_s << "." << c.dest_ns << " step " << c.step;
    }
}

TEST_F(Engine, FirstRunCopiesTheTreeAndASecondRunCopiesNothing) {
    put_file(src("Zem_Files/2024-05-06/1.zem"), "one", 0);
    put_file(src("Zem_Files/2024-05-06/2.zem"), "two", 5);
    put_file(src("Excel_Files/2024-05-06/1.xlsx"), std::string(5000, 'x'), 7);
    put_file(src("top.txt"), "t", 9);
    fs::create_directories(src("empty"));
    fs::create_directories(folder / "e/CT报告");
    // The byte lengths of the four files: "one", "two", the 5000 characters and "t". The size
    // progress is measured against this figure, so it has to match for the bar to end at exactly
    // 100.
    state.source_size_mb = zsync::to_mb(3 + 3 + 5000 + 1);

    const zsync::SyncOutcome first = run();
    EXPECT_TRUE(first.complete());
    EXPECT_EQ(first.files_copied, 4);
    EXPECT_EQ(tree(folder / "e/CT报告"), tree(folder / "d/CT报告"));
    // tree() lists files only, so an empty folder needs a check of its own.
    EXPECT_TRUE(fs::is_directory(dst("empty")));
    // Times are kept to the second, so nothing is copied again.
    EXPECT_EQ(fs::last_write_time(dst("Zem_Files/2024-05-06/2.zem")),
              fs::last_write_time(src("Zem_Files/2024-05-06/2.zem")));
    // Size progress moved file by file up to the whole size.
    ASSERT_FALSE(progress.shown.empty());
    EXPECT_DOUBLE_EQ(progress.shown.back(), 100.0);
    EXPECT_GE(progress.shown.size(), 4u);

    // Forgets the copies of the first run, so that the list checked below belongs to the second
    // one.
    files.copies.clear();
    const zsync::SyncOutcome second = run();
    EXPECT_TRUE(second.complete());
    EXPECT_EQ(second.files_copied, 0);
    EXPECT_TRUE(files.copies.empty());
}

// The two versions of a.zem differ in size as well, 24 bytes against 10, and the destination is 60
// s newer: status 2 + 4 = 6, which must not copy.
TEST_F(Engine, NewerDestinationFileSurvivesAndDestinationOnlyFilesStay) {
    put_file(src("a.zem"), "source, older and longer", 0);
    put_file(dst("a.zem"), "dest newer", 60);
    put_file(dst("mine/keep.txt"), "only on the disk");
    put_file(dst("keep.zem"), "only on the disk");
    const zsync::SyncOutcome outcome = run();
    EXPECT_TRUE(outcome.complete());
    EXPECT_EQ(outcome.files_copied, 0);
    EXPECT_EQ(test_support::read_bytes(dst("a.zem")), "dest newer");
    EXPECT_EQ(test_support::read_bytes(dst("mine/keep.txt")), "only on the disk");
    EXPECT_EQ(test_support::read_bytes(dst("keep.zem")), "only on the disk");
}

TEST_F(Engine, AFailingCopyIsReportedAndTheOthersGoOn) {
    for (const char* name : {"1.zem", "2.zem", "3.zem"})
        put_file(src(std::string("day/") + name), name);
    put_file(src("day/sub/4.zem"), "4");
    fs::create_directories(folder / "e/CT报告/day");
    // The failure is set by file name and hits the middle file, so both a later file of the same
    // folder and a subfolder show that the run went on.
    files.copy_failures["2.zem"] = std::errc::permission_denied;
    const zsync::SyncOutcome outcome = run();
    EXPECT_FALSE(outcome.complete());
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_FALSE(outcome.out_of_space);
    // A failed entry is named by its full source path.
    EXPECT_EQ(outcome.failed, std::vector<std::string>{"D:\\CT报告\\day\\2.zem"});
    EXPECT_EQ(tree(folder / "e/CT报告/day"),
              (std::map<std::string, std::string>{
                  {"1.zem", "1.zem"}, {"3.zem", "3.zem"}, {"sub/4.zem", "4"}}));
}

// Here the file system itself refuses the read, where the test above has the failure injected
// through copy_failures.
TEST_F(Engine, AnUnreadableSourceFileFailsAloneOnARealFileSystem) {
    put_file(src("a.zem"), "a");
    put_file(src("b.zem"), "b");
    put_file(src("c.zem"), "c");
    fs::permissions(src("b.zem"), fs::perms::none);
    // A user such as root reads the file in spite of its permissions, and then no copy would fail.
    // The permissions are given back before skipping, because GTEST_SKIP returns from the test.
    if (test_support::read_bytes(src("b.zem")) == "b") {
        fs::permissions(src("b.zem"), fs::perms::owner_all);
        GTEST_SKIP() << "running with the right to read every file";
    }
    const zsync::SyncOutcome outcome = run();
    fs::permissions(src("b.zem"), fs::perms::owner_all);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(tree(folder / "e/CT报告"),
              (std::map<std::string, std::string>{{"a.zem", "a"}, {"c.zem", "c"}}));
}

// A full disk sets its own flag besides the failure count, yet the run still tries the next file:
// b.zem arrives.
TEST_F(Engine, ADiskThatFillsUpIsReportedAsOutOfSpace) {
    put_file(src("a.zem"), "a");
    put_file(src("b.zem"), "b");
    files.copy_failures["a.zem"] = std::errc::no_space_on_device;
    const zsync::SyncOutcome outcome = run();
    EXPECT_TRUE(outcome.out_of_space);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(tree(folder / "e/CT报告"), (std::map<std::string, std::string>{{"b.zem", "b"}}));
}

TEST_F(Engine, EveryDestinationFolderIsListedOncePerRun) {
    for (int day = 1; day <= 5; ++day) {
        const std::string d = "Zem_Files/2024-05-0" + std::to_string(day) + "/";
        put_file(src(d + "a.zem"), "a");
        put_file(dst(d + "a.zem"), "a");
    }
    state.source_size_mb = 1;
    run();
    for (const auto& [path, count] : files.listings) EXPECT_EQ(count, 1) << path;
    // The loop above would also pass with nothing recorded; this shows that the destination's day
    // folders are in the record.
    EXPECT_EQ(files.listings.count("E:\\CT报告\\Zem_Files\\2024-05-03"), 1u);
}

TEST_F(Engine, ProgressStaysWithinTheBarWhateverTheFigures) {
    put_file(src("a/a.zem"), "a");
    put_file(dst("a/a.zem"), "a");
    put_file(dst("big.bin"), std::string(100000, 'b'));  // the disk holds more than the source
    struct Case {
        bool by_count;
        double source_mb;
        std::int64_t total;
    };
    // The figures cover a size of zero, a size far below what the disk holds, a folder total of
    // zero, and a million folders done out of one, which unclamped would be 100,000,000 percent.
    for (const Case& c :
         {Case{false, 0, 0}, Case{false, 0.000001, 0}, Case{true, 1, 0}, Case{true, 1, 1}}) {
        progress.shown.clear();
        // The state is set again for each case, so nothing an earlier run left in these fields
        // carries over.
        state.progress_by_count = c.by_count;
        state.source_size_mb = c.source_mb;
        state.subfolder_total = c.total;
        state.subfolders_done = 1000000;  // far past any 16-bit counter
        run();
        // A NaN, as from 0 / 0, would fail these comparisons too.
        for (double p : progress.shown) {
            EXPECT_GE(p, 0.0);
            EXPECT_LE(p, 100.0);
        }
    }
}

TEST_F(Engine, CountProgressReachesTheWholeAtTheLastLevelAndYieldsThroughout) {
    put_file(src("a/x/1.zem"), "1");
    put_file(src("b/2.zem"), "2");
    fs::create_directories(dst(""));
    zsync::FolderSyncEngine engine(state, files, progress);
    engine.count_subfolders(kSource);
    // The folders a, a/x and b; the source folder itself is not counted.
    EXPECT_EQ(state.subfolder_total, 3);
    engine.count_subfolders(kSource);  // adds, never resets
    EXPECT_EQ(state.subfolder_total, 6);
    // Back to the true total after the double count, or the bar would stop at 3 of 6.
    state.subfolder_total = 3;
    state.progress_by_count = true;
    engine.sync_folder_tree(kSource, kDest, pinned(files, "E:\\"));
    EXPECT_EQ(state.subfolders_done, 3);
    ASSERT_FALSE(progress.shown.empty());
    EXPECT_DOUBLE_EQ(progress.shown.back(), 100.0);
    EXPECT_GE(progress.yields, 2 + 3 + 2);  // files, progress steps and subfolders
}

TEST_F(Engine, AFolderThatCannotBeMadeIsReportedAndTheRestGoesOn) {
    put_file(src("a/1.zem"), "1");
    put_file(src("b/2.zem"), "2");
    fs::create_directories(dst(""));
    test_support::write_bytes(dst("a"), "a file where the folder would go");
    const zsync::SyncOutcome outcome = run();
    // The folder counts as one failure, and the file inside it that could not be copied adds none.
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(test_support::read_bytes(dst("b/2.zem")), "2");
}

}  // namespace

namespace {

// Adds nothing to the fixture; it gives the tests on clashing names a suite name of their own.
class EngineClashes : public Engine {};

TEST_F(EngineClashes, AFileThatMeetsAFolderOfItsNameIsAFailedEntry) {
    // Names match without regard to letter case across kinds: neither is written beside the
    // other, and each is reported.
    const struct {
        const char* source_file;    // a file of the source ...
        const char* source_folder;  // ... or a folder holding "in.zem"
        const char* dest_file;      // a file on the disk ...
        const char* dest_folder;    // ... or a folder holding "keep.txt"
    } cases[] = {
        {"Report.zem", nullptr, nullptr, "report.ZEM"},
        {"same.zem", nullptr, nullptr, "same.zem"},
        {nullptr, "Day", "DAY", nullptr},
        {nullptr, "night", "night", nullptr},
    };
    // Each case sets one source entry and one disk entry of the other kind; the null fields are
    // skipped.
    for (const auto& c : cases) {
        if (c.source_file) put_file(src(c.source_file), "source");
        if (c.source_folder) put_file(src(std::string(c.source_folder) + "/in.zem"), "source");
        if (c.dest_file) put_file(dst(c.dest_file), "disk");
        if (c.dest_folder) put_file(dst(std::string(c.dest_folder) + "/keep.txt"), "disk");
    }
    put_file(src("plain.zem"), "plain");
    const auto disk_before = tree(folder / "e/CT报告");

    // The second pass shows that a clash is not settled by the first: the same four are reported
    // again, while plain.zem is already there and is not copied twice.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const zsync::SyncOutcome outcome = run();
        EXPECT_EQ(outcome.failures, 4);
        EXPECT_EQ(outcome.name_clashes, 4);
        EXPECT_EQ(outcome.files_copied, pass == 0 ? 1 : 0);
        // Clashing files come before clashing folders, and a folder is listed itself, not the
        // in.zem it holds.
        EXPECT_EQ(outcome.failed,
                  (std::vector<std::string>{"D:\\CT报告\\Report.zem", "D:\\CT报告\\same.zem",
                                            "D:\\CT报告\\Day", "D:\\CT报告\\night"}));
        // The first line of the message gives the number of files or folders not copied, the
        // second how many of those met an entry of the same name and the other kind.
        EXPECT_EQ(zsync::incomplete_sync_text(outcome),
                  "同步未完成: 4 个文件或文件夹未能复制\r\n"
                  "其中 4 个与目标中同名(不分大小写)的文件夹或文件冲突");
        // The disk must be as it was before the first pass but for plain.zem, so every keep.txt
        // and both "disk" files survive.
        auto expected = disk_before;
        expected["plain.zem"] = "plain";
        EXPECT_EQ(tree(folder / "e/CT报告"), expected);
        // Only these two differ in case from the disk's entry, so only they could appear beside it
        // under the source's spelling.
        EXPECT_FALSE(fs::exists(dst("Report.zem")));
        EXPECT_FALSE(fs::exists(dst("Day")));
    }
}

}  // namespace
