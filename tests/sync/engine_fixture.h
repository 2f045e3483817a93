#pragma once
// The folder sync engine between two folders of the test: D: is <test>/d, E: (the target's
// root) <test>/e; a run copies D:\CT报告 to E:\CT报告.

#include <gtest/gtest.h>

#include <string>

#include "platform/config.h"
#include "platform/paths.h"
#include "sync/folder_sync_engine.h"
#include "tests/sync/sync_fixtures.h"

namespace sync_test {

class Engine : public ::testing::Test {
  protected:
    Engine() {
        platform::Config config;
        config.drive_folders['D'] = (folder / "d").string();
        config.drive_folders['E'] = (folder / "e").string();
        fs::create_directories(folder / "d");
        fs::create_directories(folder / "e");
        platform::set_drive_map(platform::DriveMap(folder.path(), config));
        state.dest_root_path = kDest;
    }

    zsync::SyncOutcome run(const std::string& source = kSource,
                           const std::string& destination = kDest) {
        zsync::FolderSyncEngine engine(state, *through, progress);
        return engine.sync_folder_tree(source, destination, pinned(*through, "E:\\"));
    }

    static constexpr const char* kSource = "D:\\CT报告";
    static constexpr const char* kDest = "E:\\CT报告";
    fs::path src(const std::string& relative) const { return folder / "d/CT报告" / relative; }
    fs::path dst(const std::string& relative) const { return folder / "e/CT报告" / relative; }

    test_support::TempFolder folder;
    zsync::SyncState state;
    ScriptedFiles files;
    zsync::SyncFiles* through = &files;  // the file operations a run uses
    RecordingProgress progress;
};

}  // namespace sync_test
