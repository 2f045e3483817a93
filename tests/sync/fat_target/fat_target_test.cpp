// The copy to a disk that a driver in user space mounts as FAT: permissions cannot be set there
// (ENOSYS) and a rename stamps the file with the time of the rename. Run with the shim in
// front of the C library (see CMakeLists.txt), which plays that disk below one folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "platform/config.h"
#include "platform/fs.h"
#include "platform/paths.h"
#include "sync/folder_sync_engine.h"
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

    zsync::SyncOutcome run() {
        zsync::SyncState state;
        state.dest_root_path = "E:\\CT报告";
        RecordingProgress progress;
        zsync::FolderSyncEngine engine(state, zsync::platform_sync_files(), progress);
        return engine.sync_folder_tree("D:\\CT报告", "E:\\CT报告",
                                       pinned(zsync::platform_sync_files(), "E:\\"));
    }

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

}  // namespace
