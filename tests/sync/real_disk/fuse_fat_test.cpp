// A FAT disk read through a driver in user space (fusefat), as exFAT and FAT sticks often are:
// the driver gives a file a new inode number for every name it is looked up by while the disk
// holds one name of each, and the disk's sync does not reach it. Names that differ only in
// letter case are never lost one for the other, and every folder's names are flushed before the
// result. Skipped, saying why, where file systems in user space cannot be mounted.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/config.h"
#include "platform/paths.h"
#include "sync/sync_folder.h"
#include "tests/support/own_test_trace.h"
#include "tests/sync/case_twins.h"
#include "tests/sync/flushed_names.h"
#include "tests/sync/real_disk/mounted_disk.h"
#include "tests/sync/real_disk/private_mounts.h"
#include "tests/sync/sync_fixtures.h"

namespace {

using namespace sync_test;

// Runs from D:\reports to E:\reports (the driver holds names in ASCII only).
class FuseFatDisk : public real_disk::MountedDiskTest {
  protected:
    void SetUp() override {
        if (const auto why = real_disk::mount_fuse_fat(folder / "disk.img", disk()))
            GTEST_SKIP() << *why;
        mounted_now();
    }
};

TEST_F(FuseFatDisk, NamesThatDifferOnlyInCaseAreNeverLostOneForTheOther) {
    for (const CaseTwins& twins : case_twins()) {
        SCOPED_TRACE(twins.what);
        fs::remove_all(folder / "d/reports");
        fs::remove_all(disk() / "reports");
        put_files(folder / "d/reports", twins.source);
        for (int pass = 0; pass < 3; ++pass) {
            SCOPED_TRACE(pass);
            EXPECT_EQ(run(), twin_left_out_text(twins, "D:\\reports"));
            EXPECT_EQ(tree(disk() / "reports"), twins.kept);
        }
    }
}

TEST_F(FuseFatDisk, EveryFolderIsFlushedAfterTheNamesItTook) {
    put_file(folder / "d/reports/a.zem", "a");
    put_file(folder / "d/reports/day/b.zem", "b");
    EXPECT_EQ(run(), "   同步完成   ");
    EXPECT_EQ(tree(disk() / "reports"),
              (std::map<std::string, std::string>{{"a.zem", "a"}, {"day/b.zem", "b"}}));
}

// The system calls of the run above, as strace sees them.
TEST(FuseFatDiskSystemCalls, EveryFolderIsFlushedAfterTheNamesItTook) {
    if (!real_disk::mount_problem().empty()) GTEST_SKIP() << real_disk::mount_problem();
    const test_support::OwnTestTrace trace =
        test_support::trace_own_test("FuseFatDisk.EveryFolderIsFlushedAfterTheNamesItTook",
                                     "-y -e trace=mkdirat,renameat,renameat2,fsync,syncfs");
    if (!trace.cannot_trace.empty()) GTEST_SKIP() << trace.cannot_trace;
    EXPECT_EQ(trace.test_failed, "");
    const FlushedNames flushed = flushed_names(trace.lines);
    if (flushed.names == 0) GTEST_SKIP() << "the traced run mounted nothing (see its skip)";
    // Two folders made, two copies named, every folder flushed after its names.
    EXPECT_EQ(flushed.names, 4);
    EXPECT_EQ(flushed.not_flushed, std::vector<std::string>{});
}

}  // namespace
