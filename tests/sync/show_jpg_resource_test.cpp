// Putting a resource picture into the help window, straight from the program's own bytes.

#include "sync/show_jpg_resource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "platform/config.h"
#include "platform/paths.h"
#include "sync/help_window.h"
#include "sync/picture_errors.h"
#include "sync/picture_resources.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_runtime.h"
#include "vb/vb.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Gives a copy of the resource's bytes, or empty bytes for an id that is not found. shown_bytes()
// is also empty when there is no picture, so comparing the two proves something only for an id
// that exists.
Bytes resource(std::int32_t id) {
    const auto span = zsync::find_resource("jpg", id);
    return span ? Bytes(span->begin(), span->end()) : Bytes{};
}

// Empty both when no help window is loaded and when its picture carries no bytes, as after
// set_Picture with a name alone.
Bytes shown_bytes() {
    zsync::Help_jpg* window = zsync::help_window();
    if (window == nullptr || !window->Picture1.PictureData()) return {};
    return *window->Picture1.PictureData();
}

// Names directly in a folder.
std::set<std::string> entries(const fs::path& folder) {
    // A sorted set, so two snapshots compare equal whatever order the directory is read in.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Gives 0 when the call raises nothing. An exception other than vb::RuntimeError passes through
// and fails the test.
int error_number(const std::function<void()>& call) {
    try {
        call();
    } catch (const vb::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

class ShowJpgResource : public ::testing::Test {
  protected:
    // Help windows outlive a single call, so they are discarded here, while the runtime and folder
    // members still exist; the next test then starts with none.
    ~ShowJpgResource() override { zsync::discard_help_windows(); }

    // The program runs from `program` (below the test's folder); each drive letter maps to a
    // folder below the test's folder.
    void run_from(const fs::path& program, const std::map<char, std::string>& drives = {}) {
        platform::Config config;
        for (const auto& [letter, relative] : drives) {
            const fs::path host = folder / relative;
            fs::create_directories(host);
            config.drive_folders[letter] = host.string();
        }
        fs::create_directories(folder / program);
        // Replaces the whole drive map. With program "d/Tester" and D mapped to "d", the program
        // folder is D:\Tester.
        platform::set_drive_map(platform::DriveMap(folder / program, config));
    }

    test_support::TempFolder folder;
    test_support::ScopedRuntime runtime;
};

TEST_F(ShowJpgResource, PictureComesFromMemoryAndNothingIsWrittenBesideTheProgramFolder) {
    struct Case {
        const char* what;
        fs::path program;
        std::map<char, std::string> drives;
    };
    const Case cases[] = {
        {"folder on drive C", "c/A/B", {{'C', "c"}}},
        {"root of drive E", "e", {{'E', "e"}}},
        {"outside every drive", "prog", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run_from(c.program, c.drives);
        // The program folder's parent cannot be written, as on an installed system.
        const fs::path parent = (folder / c.program).parent_path();
        // Taken after run_from, so the drive and program folders it made count as already there.
        const auto before = entries(parent);
        // Only the write bits go: the folder can still be listed and passed through. Root may
        // write regardless, which the comparison of entries below would still catch.
        fs::permissions(parent,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        for (std::int32_t id : {2, 5}) {
            zsync::show_jpg_resource("jpg", id);
            EXPECT_EQ(shown_bytes(), resource(id));
            EXPECT_EQ(zsync::help_window()->Picture1.Picture(), "jpg:" + std::to_string(id));
        }
        // Needed before the next case: "e" and "prog" share the test's folder as parent, so
        // run_from could not create "prog" while that folder stayed read-only.
        fs::permissions(parent, fs::perms::owner_write, fs::perm_options::add);
        EXPECT_EQ(entries(parent), before);
        EXPECT_EQ(entries(folder / c.program), std::set<std::string>{});
        // The next case must load its own window and not find this one's picture in it.
        zsync::discard_help_windows();
    }
}

TEST_F(ShowJpgResource, AFolderWhereThePictureFileOnceWentIsNoHindrance) {
    run_from("d/Tester", {{'D', "d"}});
    // The folder name is the program folder's with "jpg" appended and no separator, which puts it
    // beside D:\Tester and not inside it.
    folder.write_file("d/Testerjpg/keep.txt", "not ours");
    zsync::show_jpg_resource("jpg", 2);
    EXPECT_EQ(shown_bytes(), resource(2));
    EXPECT_EQ(folder.read_file("d/Testerjpg/keep.txt"), "not ours");
}

TEST_F(ShowJpgResource, MissingIdReportsAnErrorAndLeavesThePictureAsItWas) {
    run_from("d/Tester", {{'D', "d"}});
    // A valid picture goes in first, so there is something the failing calls could damage.
    zsync::show_jpg_resource("jpg", 3);
    const forms::PictureBytes before = zsync::help_window()->Picture1.PictureData();
    int notifications = 0;
    // Connected after the first picture is shown, so only the failing calls count, and a change of
    // any property counts, not just of the picture.
    zsync::help_window()->Picture1.changed.connect(
        [&](forms::Control&, forms::Prop) { ++notifications; });

    for (std::int32_t id : {6, 0, -1}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(error_number([&] { zsync::show_jpg_resource("jpg", id); }),
                  zsync::err::kResourceNotFound);
        EXPECT_EQ(zsync::help_window()->Picture1.PictureData(), before);
    }
    EXPECT_EQ(notifications, 0);
}

TEST_F(ShowJpgResource, AMissingIdLoadsNoWindow) {
    run_from("d/Tester", {{'D', "d"}});
    EXPECT_NE(error_number([] { zsync::show_jpg_resource("jpg", 6); }), 0);
    // Holds only if the resource is looked up before the window is loaded.
    EXPECT_EQ(zsync::help_window(), nullptr);
}

TEST_F(ShowJpgResource, EachCallReplacesThePictureEvenUnderTheSameFileName) {
    run_from("d/Tester", {{'D', "d"}});
    // Loaded ahead of the first picture so that the handler is connected in time to count it.
    zsync::load_help_window();
    int picture_changes = 0;
    zsync::help_window()->Picture1.changed.connect([&](forms::Control&, forms::Prop p) {
        if (p == forms::Prop::Picture) ++picture_changes;
    });
    zsync::show_jpg_resource("jpg", 1);
    zsync::show_jpg_resource("jpg", 2);
    zsync::show_jpg_resource("jpg", 2);
    // Ids 1, 2, 2 give three changes: the repeated 2 has the same name, "jpg:2", and must still be
    // announced.
    EXPECT_EQ(picture_changes, 3);
    EXPECT_EQ(shown_bytes(), resource(2));

    // A picture named by id or path alone carries no bytes.
    zsync::help_window()->Picture1.set_Picture("help:1");
    EXPECT_EQ(zsync::help_window()->Picture1.Picture(), "help:1");
    // The bytes of picture 2 must go when the name changes, or they would stay behind under
    // "help:1".
    EXPECT_FALSE(zsync::help_window()->Picture1.PictureData());
}

}  // namespace
