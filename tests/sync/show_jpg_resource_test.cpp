// Putting a resource picture into the help window through the temporary picture file.

#include "sync/show_jpg_resource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/config.h"
#include "platform/paths.h"
#include "sync/help_window.h"
#include "sync/picture_errors.h"
#include "sync/picture_file.h"
#include "sync/picture_resources.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_runtime.h"
#include "vb/vb.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes resource(std::int32_t id) {
    const auto span = zsync::find_resource("jpg", id);
    return span ? Bytes(span->begin(), span->end()) : Bytes{};
}

Bytes shown_bytes() {
    zsync::Help_jpg* window = zsync::help_window();
    if (window == nullptr || !window->Picture1.PictureData()) return {};
    return *window->Picture1.PictureData();
}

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
        platform::set_drive_map(platform::DriveMap(folder / program, config));
    }

    test_support::TempFolder folder;
    test_support::ScopedRuntime runtime;
};

TEST_F(ShowJpgResource, TempFileFollowsTheProgramFolderWithoutSeparatorAndIsGoneAfterwards) {
    struct Case {
        const char* what;
        fs::path program;
        std::map<char, std::string> drives;
        std::string name;  // as the program names the file
        fs::path host;     // below the test's folder
    };
    const Case cases[] = {
        {"folder on drive C", "c/A/B", {{'C', "c"}}, "C:\\A\\Bjpg", "c/A/Bjpg"},
        {"root of drive E", "e", {{'E', "e"}}, "E:\\jpg", "e/jpg"},
        {"one folder deep", "d/Tester", {{'D', "d"}}, "D:\\Testerjpg", "d/Testerjpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run_from(c.program, c.drives);
        const zsync::PictureTempFile file = zsync::picture_temp_file("jpg");
        EXPECT_EQ(file.name, c.name);
        EXPECT_EQ(file.host, folder / c.host);

        for (std::int32_t id : {2, 5}) {
            // The picture arrives while the file exists; after the call the file is gone.
            zsync::load_help_window();
            bool existed_while_shown = false;
            zsync::help_window()->Picture1.changed.connect([&](forms::Control&, forms::Prop p) {
                if (p == forms::Prop::Picture) existed_while_shown = fs::exists(folder / c.host);
            });
            zsync::show_jpg_resource("jpg", id);
            EXPECT_TRUE(existed_while_shown);
            EXPECT_FALSE(fs::exists(folder / c.host));
            EXPECT_EQ(shown_bytes(), resource(id));
            EXPECT_EQ(zsync::help_window()->Picture1.Picture(), c.name);
            zsync::discard_help_windows();
        }
    }
}

TEST_F(ShowJpgResource, ProgramFolderOutsideTheDrivesGetsTheFileBesideIt) {
    run_from("prog");
    const zsync::PictureTempFile file = zsync::picture_temp_file("jpg");
    EXPECT_EQ(file.host, fs::path((folder / "prog").string() + "jpg"));
    zsync::show_jpg_resource("jpg", 1);
    EXPECT_EQ(shown_bytes(), resource(1));
    EXPECT_FALSE(fs::exists(file.host));
}

TEST_F(ShowJpgResource, MissingIdReportsAnErrorAndLeavesThePictureAsItWas) {
    run_from("d/Tester", {{'D', "d"}});
    zsync::show_jpg_resource("jpg", 3);
    const forms::PictureBytes before = zsync::help_window()->Picture1.PictureData();
    int notifications = 0;
    zsync::help_window()->Picture1.changed.connect(
        [&](forms::Control&, forms::Prop) { ++notifications; });

    for (std::int32_t id : {6, 0, -1}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(error_number([&] { zsync::show_jpg_resource("jpg", id); }),
                  zsync::err::kResourceNotFound);
        EXPECT_EQ(zsync::help_window()->Picture1.PictureData(), before);
        EXPECT_FALSE(fs::exists(folder / "d/Testerjpg"));
    }
    EXPECT_EQ(notifications, 0);
}

TEST_F(ShowJpgResource, AMissingIdLoadsNoWindow) {
    run_from("d/Tester", {{'D', "d"}});
    EXPECT_NE(error_number([] { zsync::show_jpg_resource("jpg", 6); }), 0);
    EXPECT_EQ(zsync::help_window(), nullptr);
}

TEST_F(ShowJpgResource, AStaleFileOfThatNameIsOverwrittenAndRemoved) {
    run_from("d/Tester", {{'D', "d"}});
    folder.write_file("d/Testerjpg", "left over from an earlier run, longer than nothing");
    zsync::show_jpg_resource("jpg", 4);
    EXPECT_EQ(shown_bytes(), resource(4));
    EXPECT_FALSE(fs::exists(folder / "d/Testerjpg"));
}

TEST_F(ShowJpgResource, AFileThatCannotBeWrittenIsReportedAndNothingOfOursStays) {
    run_from("d/Tester", {{'D', "d"}});
    zsync::show_jpg_resource("jpg", 1);
    // A folder of that name, with something in it, stands where the file would go.
    folder.write_file("d/Testerjpg/keep.txt", "not ours");
    EXPECT_EQ(error_number([] { zsync::show_jpg_resource("jpg", 2); }),
              zsync::err::kPathFileAccessError);
    EXPECT_EQ(shown_bytes(), resource(1));
    EXPECT_EQ(folder.read_file("d/Testerjpg/keep.txt"), "not ours");
}

TEST_F(ShowJpgResource, EachCallReplacesThePictureEvenUnderTheSameFileName) {
    run_from("d/Tester", {{'D', "d"}});
    zsync::load_help_window();
    int picture_changes = 0;
    zsync::help_window()->Picture1.changed.connect([&](forms::Control&, forms::Prop p) {
        if (p == forms::Prop::Picture) ++picture_changes;
    });
    zsync::show_jpg_resource("jpg", 1);
    zsync::show_jpg_resource("jpg", 2);
    zsync::show_jpg_resource("jpg", 2);
    EXPECT_EQ(picture_changes, 3);
    EXPECT_EQ(shown_bytes(), resource(2));

    // A picture named by id or path alone carries no bytes.
    zsync::help_window()->Picture1.set_Picture("help:1");
    EXPECT_EQ(zsync::help_window()->Picture1.Picture(), "help:1");
    EXPECT_FALSE(zsync::help_window()->Picture1.PictureData());
}

TEST_F(ShowJpgResource, LoadingAPictureFileChecksItHoldsAPicture) {
    run_from("prog");
    const fs::path garbage = folder.write_file("garbage.jpg", "no picture at all");
    EXPECT_EQ(error_number([&] { zsync::load_picture(garbage); }), zsync::err::kInvalidPicture);
    EXPECT_EQ(error_number([&] { zsync::load_picture(folder / "absent.jpg"); }),
              zsync::err::kFileNotFound);
    EXPECT_EQ(error_number([&] { zsync::load_picture(folder.path()); }), zsync::err::kFileNotFound);
    const fs::path empty = folder.write_file("empty.jpg", "");
    EXPECT_EQ(error_number([&] { zsync::load_picture(empty); }), zsync::err::kInvalidPicture);
    const Bytes one = resource(1);
    const fs::path good = folder.write_file("good.jpg", std::string(one.begin(), one.end()));
    EXPECT_EQ(*zsync::load_picture(good), one);
}

}  // namespace
