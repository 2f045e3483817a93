// The copy to a disk that a driver in user space mounts as FAT: the disk's sync does not reach
// the driver, permissions cannot be set there (ENOSYS), a rename stamps the file with the time
// of the rename, and names are found without regard to letter case while the driver gives a
// file a new inode number for every name it is looked up by. Run with the shim in front of the
// C library (see CMakeLists.txt), which plays that disk below one folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/config.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "sync/folder_sync_engine.h"
#include "sync/sync_folder.h"
#include "tests/support/own_test_trace.h"
#include "tests/sync/case_twins.h"
#include "tests/sync/flushed_names.h"
#include "tests/sync/sync_fixtures.h"

namespace {

using namespace sync_test;

class FatTarget : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(folder / "d");
        fs::create_directories(disk());
        platform::Config config;
        config.drive_folders['D'] = (folder / "d").string();
        config.drive_folders['E'] = disk().string();
        platform::set_drive_map(platform::DriveMap(folder.path(), config));
        ::setenv("FUSE_FAT_SHIM_ROOT", disk().c_str(), 1);
    }
    void TearDown() override { ::unsetenv("FUSE_FAT_SHIM_ROOT"); }
    fs::path disk() const { return folder / "disk"; }

    zsync::SyncOutcome run() { return run_on_e("D:\\CT报告", "E:\\CT报告"); }

    test_support::TempFolder folder;
};

TEST_F(FatTarget, TheDiskBehavesAsAFatDiskInUserSpace) {
    // Without the shim in front of the C library this test shows nothing: it says so.
    const fs::path file = put_file(disk() / "probe", "p");
    errno = 0;
    ASSERT_EQ(::chmod(file.c_str(), 0600), -1) << "run with LD_PRELOAD naming the FAT shim";
    EXPECT_EQ(errno, ENOSYS);
    EXPECT_EQ(::chmod((folder / "d").c_str(), 0755), 0);  // elsewhere as ever
    fs::rename(file, disk() / "renamed");
    EXPECT_GT(fs::last_write_time(disk() / "renamed"),
              fs::file_time_type::clock::now() - std::chrono::minutes(5));

    // A file system in user space.
    struct statfs info {};
    ASSERT_EQ(::statfs(disk().c_str(), &info), 0);
    EXPECT_EQ(static_cast<unsigned long>(info.f_type), 0x65735546ul);
    // One name on the disk, a new inode number for every name it is looked up by.
    const int folder_fd = ::open(disk().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder_fd, 0);
    struct stat held {};
    struct stat other {};
    ASSERT_EQ(::fstatat(folder_fd, "renamed", &held, 0), 0);
    ASSERT_EQ(::fstatat(folder_fd, "RENAMED", &other, 0), 0);
    EXPECT_NE(held.st_ino, other.st_ino);
    errno = 0;
    EXPECT_EQ(::openat(folder_fd, "Renamed", O_WRONLY | O_CREAT | O_EXCL, 0600), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(::mkdirat(folder_fd, "RENAMED", 0777), -1);
    EXPECT_EQ(errno, EEXIST);
    ::close(folder_fd);
}

// Names that differ only in letter case: the disk is asked whether it keeps them apart (the
// inode numbers of the two names say nothing there), so the first of a pair is copied and the
// other told, run after run; neither is ever replaced by its twin under "同步完成".
TEST_F(FatTarget, NamesThatDifferOnlyInCaseNeverTakeEachOthersPlace) {
    for (const CaseTwins& twins : case_twins()) {
        SCOPED_TRACE(twins.what);
        fs::remove_all(folder / "d/CT报告");
        fs::remove_all(disk() / "CT报告");
        put_files(folder / "d/CT报告", twins.source);
        for (int pass = 0; pass < 3; ++pass) {
            SCOPED_TRACE(pass);
            const zsync::SyncOutcome outcome = run();
            EXPECT_EQ(outcome.complete() ? "   同步完成   " : zsync::incomplete_sync_text(outcome),
                      twin_left_out_text(twins, "D:\\CT报告"));
            EXPECT_EQ(tree(disk() / "CT报告"), twins.kept);
        }
    }
}

TEST_F(FatTarget, CopiesKeepTheSourceTimesAndASecondRunCopiesNothing) {
    put_file(folder / "d/CT报告/Zem_Files/2024-05-06/a.zem", "report a", 0);
    put_file(folder / "d/CT报告/Zem_Files/2024-05-06/b.zem", "report b", 60);
    put_file(folder / "d/CT报告/Excel_Files/2024-05-06/a.xlsx", std::string(70000, 'x'), 120);
    ::chmod((folder / "d/CT报告/Zem_Files/2024-05-06/b.zem").c_str(), 0444);

    const zsync::SyncOutcome first = run();
    EXPECT_TRUE(first.complete()) << (first.failed.empty() ? "" : first.failed.front());
    EXPECT_EQ(first.files_copied, 3);
    EXPECT_EQ(tree(disk() / "CT报告"), tree(folder / "d/CT报告"));
    for (const char* name : {"Zem_Files/2024-05-06/a.zem", "Zem_Files/2024-05-06/b.zem",
                             "Excel_Files/2024-05-06/a.xlsx"}) {
        EXPECT_EQ(platform::files::last_write_time(std::string("E:\\CT报告\\") + name),
                  platform::files::last_write_time(std::string("D:\\CT报告\\") + name))
            << name;
    }

    const zsync::SyncOutcome second = run();
    EXPECT_TRUE(second.complete());
    EXPECT_EQ(second.files_copied, 0);
    EXPECT_EQ(second.files_up_to_date, 3);
}

// The system calls of a run on that disk, as strace sees them: every folder that took a name (a
// copy's, or a folder made in it) is flushed after it and before the disk's next sync, whose
// flush of the whole file system does not reach the driver.
TEST(FatTargetSystemCalls, EveryFolderIsFlushedAfterTheNamesItTook) {
    const test_support::OwnTestTrace trace =
        test_support::trace_own_test("FatTarget.CopiesKeepTheSourceTimesAndASecondRunCopiesNothing",
                                     "-y -e trace=mkdirat,renameat,renameat2,fsync,syncfs");
    if (!trace.cannot_trace.empty()) GTEST_SKIP() << trace.cannot_trace;
    EXPECT_EQ(trace.test_failed, "");
    const FlushedNames flushed = flushed_names(trace.lines);
    // Five folders made, three copies named, every folder flushed after its names.
    EXPECT_EQ(flushed.names, 8);
    EXPECT_EQ(flushed.not_flushed, std::vector<std::string>{});
}

}  // namespace
