#pragma once
// A test with a disk mounted at <test>/disk as E: and the reports at <test>/d as D:; a run from
// D:\reports to E:\reports and the text the window shows for it.

#include <gtest/gtest.h>

#include <string>

#include "platform/config.h"
#include "platform/paths.h"
#include "sync/sync_folder.h"
#include "tests/sync/real_disk/private_mounts.h"
#include "tests/sync/sync_fixtures.h"

namespace real_disk {

class MountedDiskTest : public ::testing::Test {
  protected:
    void TearDown() override { unmount(); }
    std::filesystem::path disk() const { return folder / "disk"; }

    // The disk is mounted now: E: leads to it.
    void mounted_now() {
        mounted = true;
        platform::Config config;
        config.drive_folders['D'] = (folder / "d").string();
        config.drive_folders['E'] = disk().string();
        platform::set_drive_map(platform::DriveMap(folder.path(), config));
    }
    void unmount() {
        if (mounted) pull(disk());
        mounted = false;
    }

    std::string run() {
        const zsync::SyncOutcome outcome = sync_test::run_on_e("D:\\reports", "E:\\reports");
        return outcome.complete() ? "   同步完成   " : zsync::incomplete_sync_text(outcome);
    }

    test_support::TempFolder folder;
    bool mounted = false;
};

}  // namespace real_disk
