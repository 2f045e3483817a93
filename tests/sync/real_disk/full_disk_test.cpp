// A real disk that runs full, and one that is unmounted in the middle of a run: a small tmpfs
// file system stands in for the removable disk. Needs the right to mount (root in a sandbox);
// skipped otherwise, where the injected out-of-space failures of the engine and window tests
// and the pulled disks of the target tests still run.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include "platform/config.h"
#include "platform/paths.h"
#include "sync/sync_folder.h"
#include "tests/sync/sync_fixtures.h"

namespace {

using namespace sync_test;

class RealDisk : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(folder / "disk");
        if (::mount("tmpfs", (folder / "disk").c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                    "size=64k,nr_inodes=64") != 0)
            GTEST_SKIP() << "cannot mount a file system here: " << std::strerror(errno);
        mounted = true;
        platform::Config config;
        config.drive_folders['D'] = (folder / "d").string();
        config.drive_folders['E'] = (folder / "disk").string();
        platform::set_drive_map(platform::DriveMap(folder.path(), config));
    }
    void TearDown() override {
        if (mounted) ::umount2((folder / "disk").c_str(), MNT_DETACH);
    }
    void unmount() {
        ::umount2((folder / "disk").c_str(), MNT_DETACH);
        mounted = false;
    }

    test_support::TempFolder folder;
    bool mounted = false;
};

TEST_F(RealDisk, ASyncThatRunsOutOfSpaceSaysSoAndLeavesNoHalfFile) {
    // 12 files of 10 KB: more than the 64 KB disk holds.
    for (int i = 0; i < 12; ++i) {
        put_file(folder / "d/CT报告/Zem_Files" / ("r" + std::to_string(i) + ".zem"),
                 std::string(10 * 1024, static_cast<char>('a' + i)), i);
    }
    zsync::SyncState state;
    state.dest_root_path = "E:\\CT报告";
    RecordingProgress progress;
    zsync::FolderSyncEngine engine(state, zsync::platform_sync_files(), progress);
    const zsync::SyncTarget disk = pinned(zsync::platform_sync_files(), "E:\\");
    const zsync::SyncOutcome outcome = engine.sync_folder_tree("D:\\CT报告", "E:\\CT报告", disk);

    EXPECT_TRUE(outcome.out_of_space);
    EXPECT_GT(outcome.failures, 0);
    EXPECT_GT(outcome.files_copied, 0);
    EXPECT_EQ(outcome.files_copied + outcome.failures, 12);
    EXPECT_EQ(zsync::incomplete_sync_text(outcome).find("目标磁盘空间不足") != std::string::npos,
              true);
    // Every file on the disk is whole, with the source's time; no temporary file is left.
    const auto on_disk = tree(folder / "disk/CT报告");
    EXPECT_EQ(static_cast<std::int64_t>(on_disk.size()), outcome.files_copied);
    for (const auto& [name, bytes] : on_disk) {
        EXPECT_EQ(name.find("/."), std::string::npos) << name;
        EXPECT_EQ(bytes, test_support::read_bytes(folder / "d/CT报告" / name)) << name;
        EXPECT_EQ(fs::last_write_time(folder / "disk/CT报告" / name),
                  fs::last_write_time(folder / "d/CT报告" / name));
    }

    // With room again, the next run brings over exactly what is missing.
    for (const auto& [name, bytes] : on_disk) fs::remove(folder / "disk/CT报告" / name);
    const zsync::SyncOutcome second = engine.sync_folder_tree("D:\\CT报告", "E:\\CT报告", disk);
    EXPECT_EQ(second.files_copied + second.failures, 12);
}

TEST_F(RealDisk, ADiskUnmountedInTheMiddleOfARunGetsNothingMore) {
    for (int i = 0; i < 12; ++i) {
        put_file(folder / "d/CT报告/Zem_Files" / ("r" + std::to_string(i) + ".zem"),
                 std::string(1024, static_cast<char>('a' + i)), i);
    }
    zsync::SyncState state;
    state.dest_root_path = "E:\\CT报告";
    RecordingProgress progress;
    ScriptedFiles files;
    int copies = 0;
    // The disk goes after the fourth copy; its mount point stays, an empty folder of the disk
    // the test runs on.
    files.after_copy = [&](const std::string&) {
        if (++copies == 4) unmount();
    };
    zsync::FolderSyncEngine engine(state, files, progress);
    const zsync::SyncTarget disk = pinned(files, "E:\\");
    const zsync::SyncOutcome outcome = engine.sync_folder_tree("D:\\CT报告", "E:\\CT报告", disk);

    EXPECT_TRUE(outcome.target_gone);
    EXPECT_EQ(outcome.files_copied, 4);
    EXPECT_EQ(outcome.files_not_copied, 8);
    EXPECT_EQ(zsync::incomplete_sync_text(outcome),
              "同步未完成: 目标文件夹已不存在,请检查移动磁盘\r\n已复制 4 个文件, 8 个文件未能复制");
    EXPECT_TRUE(fs::is_empty(folder / "disk"));
    EXPECT_EQ(files.copies.size(), 4u);
}

}  // namespace
