// The folder sync engine and the names it gives on the disk: a name the disk takes for another's
// by a rule of letter case the program did not foresee never replaces a report, and such a
// folder is never entered; a copy counts as
// copied only once the disk holds its name, also when the disk goes in the middle of the names;
// the temporaries of cut-off copies go also from folders the report folder no longer has.

#include <gtest/gtest.h>

#include "platform/fs_at.h"
#include "sync/sync_folder.h"
#include "tests/sync/engine_fixture.h"

namespace {

using namespace sync_test;

// A disk that folds names further than the program knows: a dotless ı is an i to it (as exFAT's
// table of upper case makes both I) and ß is ss (as a disk that folds case fully takes it), so
// "fıle.zem" is the name "file.zem" and the folder "Straße" the folder "STRASSE". What is made,
// opened or named under a name it takes for an entry there is that entry.
class DiskRuleFiles : public CaseFoldingFiles {
  protected:
    std::string disk_key(const std::string& given) const override {
        std::string name = given;
        for (const auto& [from, to] :
             {std::pair<std::string, std::string>{"ı", "i"}, {"ß", "ss"}}) {
            for (std::size_t at; (at = name.find(from)) != std::string::npos;)
                name.replace(at, from.size(), to);
        }
        return zsync::name_key(name);
    }
};

TEST_F(Engine, ANameTheDiskTakesForAnothersFailsTheCopyAndLeavesTheReport) {
    put_file(src("file.zem"), "the report");
    put_file(src("fıle.zem"), "another report");
    DiskRuleFiles disk;
    through = &disk;
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const zsync::SyncOutcome outcome = run();
        EXPECT_FALSE(outcome.complete());
        EXPECT_EQ(outcome.failed, std::vector<std::string>{"D:\\CT报告\\fıle.zem"});
        EXPECT_EQ(zsync::incomplete_sync_text(outcome),
                  "同步未完成: 1 个文件或文件夹未能复制\r\n"
                  "其中 1 个在目标磁盘上与另一名称视为同名,未复制:\r\n"
                  "    D:\\CT报告\\fıle.zem");
        EXPECT_EQ(tree(folder / "e/CT报告"),
                  (std::map<std::string, std::string>{{"file.zem", "the report"}}));
    }
    // A name the destination listed is replaced as before.
    put_file(src("file.zem"), "the report, newer", 10);
    run();
    EXPECT_EQ(tree(folder / "e/CT报告"),
              (std::map<std::string, std::string>{{"file.zem", "the report, newer"}}));
}

// Report folders that only the disk takes for one, each with a report of the same name: the
// second is never entered (its report would meet the other's), below the run's destination and
// as the destination itself.
TEST_F(Engine, AFolderTheDiskTakesForAnothersIsNeverEntered) {
    for (const char* twin : {"Straße", "lıst"}) {
        SCOPED_TRACE(twin);
        const std::string kept = twin == std::string("Straße") ? "STRASSE" : "LIST";
        fs::remove_all(folder / "d");
        fs::remove_all(folder / "e");
        fs::create_directories(folder / "e");
        put_file(src(kept + "/CT_001.zem"), "the first folder's report");
        put_file(src(std::string(twin) + "/CT_001.zem"), "the second's", 10);
        DiskRuleFiles disk;
        through = &disk;
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            const zsync::SyncOutcome outcome = run();
            EXPECT_EQ(outcome.case_twins, 1);
            EXPECT_EQ(outcome.failed, std::vector<std::string>{"D:\\CT报告\\" + std::string(twin)});
            EXPECT_EQ(tree(folder / "e/CT报告"),
                      (std::map<std::string, std::string>{
                          {kept + "/CT_001.zem", "the first folder's report"}}));
        }
        // The second as the run's own destination.
        const zsync::SyncOutcome outcome =
            run(std::string(kSource) + "\\" + twin, std::string(kDest) + "\\" + twin);
        EXPECT_EQ(outcome.case_twins, 1);
        EXPECT_EQ(outcome.files_copied + outcome.files_up_to_date, 0);
        EXPECT_EQ(tree(folder / "e/CT报告"),
                  (std::map<std::string, std::string>{
                      {kept + "/CT_001.zem", "the first folder's report"}}));
    }
}

TEST_F(Engine, CopiesCountOnlyOnceTheDiskHoldsTheirNames) {
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        put_file(src(std::string(name) + ".zem"), name);
    const struct {
        const char* what;
        bool answers;  // whether the disk still takes a sync through the folders held open
        std::int64_t copied;
    } cases[] = {
        {"the disk detached, still answering", true, 3},
        {"the disk gone for good", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder / "e");
        fs::remove_all(folder / "e.pulled");
        fs::create_directories(folder / "e");
        files = {};
        int names = 0;
        // The disk goes once three copies took their names.
        files.after_copy = [&](const std::string&) {
            if (++names != 3) return;
            fs::rename(folder / "e", folder / "e.pulled");
            fs::create_directories(folder / "e");
            files.fail_sync = !c.answers;
            files.fail_removal = !c.answers;
        };
        const zsync::SyncOutcome outcome = run();
        EXPECT_TRUE(outcome.target_gone);
        EXPECT_EQ(outcome.files_copied, c.copied);
        EXPECT_EQ(outcome.files_not_copied, 6 - c.copied);
        EXPECT_EQ(zsync::incomplete_sync_text(outcome),
                  "同步未完成: 目标文件夹已不存在,请检查移动磁盘\r\n已复制 " +
                      std::to_string(c.copied) + " 个文件, " + std::to_string(6 - c.copied) +
                      " 个文件未能复制");
        // After the last name (and the temporaries of the rest removed): its folder flushed and
        // the disk synced, through the folders held open.
        ASSERT_GE(files.calls.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(files.calls.end() - 2, files.calls.end()),
                  (std::vector<std::string>{"flush E:\\CT报告", "sync E:\\"}));
    }
}

// Names the disk holds as one, by any rule: the message says which were held back, since two of
// them may look alike on screen (an accent composed or decomposed) or differ only by a rule of
// the disk's own.
TEST_F(Engine, TheMessageNamesTheNamesHeldBackAsTwins) {
    CaseFoldingFiles folding;
    DiskRuleFiles disk_rule;
    const struct {
        const char* what;
        std::vector<std::string> names;  // the report folder's files
        zsync::SyncFiles* files;
        std::string held_back;
    } cases[] = {
        {"ß and ss, folded by the disk", {"STRASSE.zem", "Straße.zem"}, &disk_rule, "Straße.zem"},
        {"an accent composed and decomposed",
         {"\xC3\xA9.zem", "e\xCC\x81.zem"},
         &folding,
         "\xC3\xA9.zem"},
        {"the Kelvin sign and k", {"\xE2\x84\xAA.zem", "k.zem"}, &folding, "\xE2\x84\xAA.zem"},
        {"a dotless ı, an i to the disk", {"file.zem", "fıle.zem"}, &disk_rule, "fıle.zem"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder / "d");
        fs::remove_all(folder / "e");
        fs::create_directories(folder / "e");
        for (const std::string& name : c.names) put_file(src(name), name);
        through = c.files;
        const zsync::SyncOutcome outcome = run();
        EXPECT_EQ(outcome.twins, std::vector<std::string>{"D:\\CT报告\\" + c.held_back});
        EXPECT_EQ(zsync::incomplete_sync_text(outcome),
                  "同步未完成: 1 个文件或文件夹未能复制\r\n"
                  "其中 1 个在目标磁盘上与另一名称视为同名,未复制:\r\n"
                  "    D:\\CT报告\\" +
                      c.held_back);
    }
}

TEST_F(Engine, TheMessageNamesTheFirstThreeTwinsAndCountsTheRest) {
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        put_file(src(std::string(name) + ".zem"), "lower");
        put_file(src(std::string(1, static_cast<char>(name[0] - 'a' + 'A')) + ".zem"), "upper");
    }
    CaseFoldingFiles folding;
    through = &folding;
    EXPECT_EQ(zsync::incomplete_sync_text(run()),
              "同步未完成: 5 个文件或文件夹未能复制\r\n"
              "其中 5 个在目标磁盘上与另一名称视为同名,未复制:\r\n"
              "    D:\\CT报告\\a.zem\r\n"
              "    D:\\CT报告\\b.zem\r\n"
              "    D:\\CT报告\\c.zem\r\n"
              "    另有 2 个");
}

// A disk that stops answering while it stays mounted (an ext4 stick pulled out): every copy
// fails, then the sync after them; the run counts its files, not its target's root beside them.
TEST_F(Engine, ADiskThatStopsAnsweringCountsTheFilesNotCopied) {
    for (const char* name : {"a.zem", "b.zem", "c.zem"}) {
        put_file(src(std::string("day/") + name), name);
        files.copy_failures[name] = std::errc::io_error;
    }
    files.fail_sync = true;
    const zsync::SyncOutcome outcome = run();
    EXPECT_EQ(outcome.failures, 3);
    EXPECT_EQ(zsync::incomplete_sync_text(outcome), "同步未完成: 3 个文件或文件夹未能复制");
}

TEST_F(Engine, TemporariesLeftInFoldersTheReportFolderNoLongerHasGo) {
    put_file(src("a.zem"), "a");
    put_file(dst("gone/.zemsync~Ab12Cd.tmp"), "half a copy");
    put_file(dst("gone/deeper/.zemsync~000000.tmp"), "half a copy");
    // The operator's own files there stay.
    put_file(dst("gone/.~zcAb12Cd"), "the operator's");
    put_file(dst("gone/deeper/r.zem"), "an old report");
    const zsync::SyncOutcome outcome = run();
    EXPECT_TRUE(outcome.complete());
    EXPECT_EQ(tree(folder / "e/CT报告"),
              (std::map<std::string, std::string>{{"a.zem", "a"},
                                                  {"gone/.~zcAb12Cd", "the operator's"},
                                                  {"gone/deeper/r.zem", "an old report"}}));
    // Each folder of the disk is still read once.
    for (const char* shown : {"E:\\CT报告", "E:\\CT报告\\gone", "E:\\CT报告\\gone\\deeper"})
        EXPECT_EQ(files.listings[shown], 1) << shown;
}

}  // namespace
