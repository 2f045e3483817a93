// The program folder as the logic names it.

#include "app/modules.h"

#include <gtest/gtest.h>

#include "tests/support/program/program_harness.h"

namespace app_test {

using StartupTest = test_support::ProgramHarness;
namespace {

TEST(TrailingBackslash, OneBackslashAtTheEnd) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\zemtest", "C:\\zemtest\\"},
        {"C:\\", "C:\\"},                    // a drive root keeps its single backslash
        {" C:\\zemtest ", "C:\\zemtest\\"},  // trimmed when one is added
        {" C:\\ ", " C:\\ "},                // left as it is when the trimmed text ends in one
        {".", ".\\"},
        {"", "\\"},
    };
    for (const auto& [folder, expected] : cases) {
        EXPECT_EQ(app::with_trailing_backslash(folder), expected) << "\"" << folder << "\"";
    }
}

TEST_F(StartupTest, ProgramFolderAtADriveRoot) {
    platform::Config config;
    config.drive_folders['C'] = folder.path().string();
    use_config(config);
    app::set_app_path();
    EXPECT_EQ(app::app_path, "C:\\");
}

TEST_F(StartupTest, SetAppPathShowsTheMainWindowEveryCall) {
    app::Form1& f = start();
    f.Hide();
    app::set_app_path();
    EXPECT_TRUE(f.Visible());
    EXPECT_EQ(app::app_path, ".\\");
}

}  // namespace
}  // namespace app_test
