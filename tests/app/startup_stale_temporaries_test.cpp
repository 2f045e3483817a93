// A kill in the middle of a settings or usage-log write leaves a hidden temporary beside the
// file; the next start takes it away, and keeps the file itself.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/program/program_harness.h"

namespace app_test {

using StartupTest = test_support::ProgramHarness;

namespace {

TEST_F(StartupTest, StaleTemporariesOfTheProgramsFilesGoAtStartUp) {
    folder.write_file("Autoflag.ini", "[CTipn]\r\nCTipn=600\r\n");
    folder.write_file(".Autoflag.ini.Qx81Zz", "[CTipn]\r\nCTip");  // cut off
    folder.write_file(".timer.ini.000001", "");
    folder.write_file(".notes.txt.Qx81Zz", "not ours");

    start();

    EXPECT_FALSE(std::filesystem::exists(folder / ".Autoflag.ini.Qx81Zz"));
    EXPECT_FALSE(std::filesystem::exists(folder / ".timer.ini.000001"));
    EXPECT_TRUE(std::filesystem::exists(folder / ".notes.txt.Qx81Zz"));
    EXPECT_TRUE(std::filesystem::exists(folder / "Autoflag.ini"));
}

TEST_F(StartupTest, ASecondInstanceLeavesTheFirstOnesTemporariesAlone) {
    app::SingleInstanceLock first;
    ASSERT_FALSE(first.other_instance_running(folder.path()));
    folder.write_file(".Autoflag.ini.Qx81Zz", "being written by the first");
    start();
    EXPECT_TRUE(std::filesystem::exists(folder / ".Autoflag.ini.Qx81Zz"));
}

}  // namespace
}  // namespace app_test
