// The temporaries that cut-off copies left on the disk (a disk pulled while copies were
// written): every one below the run's destination goes, and its removal is on the disk, before
// the run writes its first copy; on FAT such a temporary's clusters may run on into clusters a
// new copy is given, which its removal after that copy would free under it.

#include <gtest/gtest.h>

#include <algorithm>

#include "sync/sync_folder.h"
#include "tests/sync/engine_fixture.h"
#include "tests/sync/sync_window_fixture.h"

namespace {

using namespace sync_test;

// The calls that change the disk before the run makes its first folder or writes its first
// copy's data.
std::vector<std::string> calls_before_the_copies(const std::vector<std::string>& calls) {
    const auto first = std::find_if(calls.begin(), calls.end(), [](const std::string& c) {
        return c.rfind("write ", 0) == 0 || c.rfind("make ", 0) == 0;
    });
    return {calls.begin(), first};
}

TEST_F(Engine, EveryLeftoverBelowTheDestinationGoesBeforeTheFirstCopy) {
    // The workbook's folder comes first, the leftovers lie in the folders after it, in one the
    // report folder no longer has among them.
    put_file(src("Excel_Files/2024-05-06/CT_001.xlsx"), "workbook");
    put_file(src("Zem_Files/2024-05-06/CT_001.zem"), "report");
    put_file(dst("Zem_Files/2024-05-06/.zemsync~Ab12Cd.tmp"), "half a copy");
    put_file(dst("old/deeper/.zemsync~000000.tmp"), "half a copy");
    const zsync::SyncOutcome outcome = run();
    EXPECT_TRUE(outcome.complete());
    EXPECT_EQ(outcome.files_copied, 2);
    EXPECT_EQ(
        calls_before_the_copies(files.calls),
        (std::vector<std::string>{"remove E:\\CT报告\\Zem_Files\\2024-05-06\\.zemsync~Ab12Cd.tmp",
                                  "flush E:\\CT报告\\Zem_Files\\2024-05-06",
                                  "remove E:\\CT报告\\old\\deeper\\.zemsync~000000.tmp",
                                  "flush E:\\CT报告\\old\\deeper", "sync E:\\"}));
    EXPECT_EQ(tree(folder / "e/CT报告"), (std::map<std::string, std::string>{
                                             {"Excel_Files/2024-05-06/CT_001.xlsx", "workbook"},
                                             {"Zem_Files/2024-05-06/CT_001.zem", "report"}}));
    // Each folder of the disk is still read once.
    for (const auto& [path, count] : files.listings) EXPECT_EQ(count, 1) << path;
}

// Where the removals cannot be put on the disk, a removal may still be undone there and free
// what a copy is given: the run copies nothing and says so.
TEST_F(Engine, NothingIsCopiedWhenTheRemovalsCannotBePutOnTheDisk) {
    put_file(src("a.zem"), "a");
    put_file(src("day/b.zem"), "b");
    put_file(dst("day/.zemsync~Ab12Cd.tmp"), "half a copy");
    files.fail_sync = true;
    const zsync::SyncOutcome outcome = run();
    EXPECT_FALSE(outcome.complete());
    EXPECT_EQ(outcome.failures, 2);
    EXPECT_EQ(outcome.files_copied, 0);
    EXPECT_TRUE(files.copies.empty());
    EXPECT_EQ(calls_before_the_copies(files.calls), files.calls);
}

// The quick sync copies today's workbooks, then today's reports: the leftovers of both day
// folders go before the first workbook is written.
TEST_F(SyncWindowTest, TheQuickSyncClearsBothDayFoldersBeforeItsFirstCopy) {
    add_report("CT报告", "Excel_Files", "2024-05-06", "CT_001.xlsx", "workbook");
    add_report("CT报告", "Zem_Files", "2024-05-06", "CT_001.zem", "report");
    const fs::path disk = add_disk("a", 100 * kMb);
    put_file(disk / "CT报告/Excel_Files/2024-05-06/.zemsync~Ab12Cd.tmp", "half a copy");
    put_file(disk / "CT报告/Zem_Files/2024-05-06/.zemsync~000000.tmp", "half a copy");
    zsync::SYNC_folder& w = open();
    w.CommandButton3.user_click();
    rt.advance(1000);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"   今日CT报告同步完成   "});
    EXPECT_EQ(
        calls_before_the_copies(files.calls),
        (std::vector<std::string>{"remove E:\\CT报告\\Excel_Files\\2024-05-06\\.zemsync~Ab12Cd.tmp",
                                  "flush E:\\CT报告\\Excel_Files\\2024-05-06",
                                  "remove E:\\CT报告\\Zem_Files\\2024-05-06\\.zemsync~000000.tmp",
                                  "flush E:\\CT报告\\Zem_Files\\2024-05-06", "sync E:\\"}));
    EXPECT_EQ(tree(disk / "CT报告"), (std::map<std::string, std::string>{
                                         {"Excel_Files/2024-05-06/CT_001.xlsx", "workbook"},
                                         {"Zem_Files/2024-05-06/CT_001.zem", "report"}}));
}

}  // namespace
