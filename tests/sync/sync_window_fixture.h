/*
 * Runs a real sync window against folders the test owns. The constructor maps the drives, sets the
 * clock and shows a main form; a test then adds reports and disks, calls open() and clicks the
 * window's buttons. Message boxes collect in the runtime, and the window's disk work goes through
 * the scripted file operations, where a test can make it fail.
 */
#pragma once
// The sync window on the virtual clock with a fake mount table: removable disks are folders of
// the test, D: is <test>/d, the program folder <test>/prog.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/form.h"
#include "platform/config.h"
#include "platform/paths.h"
#include "sync/sync_folder.h"
#include "sync/sync_window.h"
#include "tests/support/test_runtime.h"
#include "tests/sync/sync_fixtures.h"

namespace sync_test {

inline constexpr std::uint64_t kMb = 1024 * 1024;

class SyncWindowTest : public ::testing::Test {
  protected:
    SyncWindowTest() : scoped(rt) {
        platform::Config config;
        config.drive_folders['D'] = (folder / "d").string();
        fs::create_directories(folder / "d");
        // The program folder is only mapped here, not created.
        platform::set_drive_map(platform::DriveMap(folder / "prog", config));
        rt.set_local_now({2024, 5, 6, 10, 0, 0});
        main.Show();
    }
    ~SyncWindowTest() override {
        // The window goes first, while the form, state and files it was given still exist.
        window.reset();
        zsync::discard_sync_windows();
    }

    // A removable disk mounted at <test>/media/<name> with `free_bytes` free.
    fs::path add_disk(const std::string& name, std::uint64_t free_bytes) {
        const fs::path mount = folder / "media" / name;
        // Created before it is listed, since the fake source reads the disk's device from this
        // folder.
        fs::create_directories(mount);
        drives->disks.push_back({mount, free_bytes});
        return mount;
    }
    // A report under D:\<root>\<kind>\<day>.
    void add_report(const std::string& root, const std::string& kind, const std::string& day,
                    const std::string& name, const std::string& bytes) {
        put_file(folder / "d" / root / kind / day / name, bytes);
    }

    zsync::SYNC_folder& open(const std::string& mode = zsync::kSyncCt) {
        state.sync_mode = mode;
        main.set_Visible(false);
        // The new window is built before the assignment destroys an earlier one, and references
        // from earlier calls then dangle; reset `window` first when two must not coexist.
        window = std::make_unique<zsync::SYNC_folder>(state, main, files);
        window->Show();
        return *window;
    }

    // The texts of the boxes shown, from box `from` on.
    std::vector<std::string> box_texts(std::size_t from = 0) const {
        std::vector<std::string> texts;
        // Pass the box count taken before an action to get only the boxes it caused.
        for (std::size_t i = from; i < rt.message_boxes().size(); ++i)
            texts.push_back(rt.message_boxes()[i].text);
        return texts;
    }

    // Makes no check of CommandButton1.
    void expect_idle(const zsync::SYNC_folder& w) {
        EXPECT_TRUE(w.Enabled());
        for (const forms::CommandButton* b :
             {&w.CommandButton2, &w.CommandButton3, &w.CommandButton4, &w.Command1, &w.Command2})
            EXPECT_TRUE(b->Enabled()) << b->Name();
        EXPECT_FALSE(w.Timer1.Enabled());
        EXPECT_FALSE(w.Timer2.Enabled());
        EXPECT_FALSE(w.Timer3.Enabled());
    }

    // Members are destroyed in reverse order, so the folder outlasts all that uses it.
    test_support::TempFolder folder;
    test_support::TestRuntime rt;
    test_support::ScopedRuntime scoped;
    ScopedFakeDrives drives;
    ScriptedFiles files;
    forms::Form main{"Main"};
    zsync::SyncState state;
    std::unique_ptr<zsync::SYNC_folder> window;
};

}  // namespace sync_test
