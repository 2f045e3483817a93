#include "platform/power_off.h"

#include <gtest/gtest.h>

#include "platform/config.h"
#include "platform/paths.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_runtime.h"

namespace {

class PowerOffTest : public ::testing::Test {
  protected:
    PowerOffTest() : scoped(rt) {
        platform::set_drive_map(platform::DriveMap(folder.path(), platform::Config{}));
    }
    void configure(const std::string& text) {
        test_support::write_bytes(folder / "zemtest.conf", text);
    }

    test_support::TempFolder folder;
    test_support::TestRuntime rt;
    test_support::ScopedRuntime scoped;
};

TEST_F(PowerOffTest, RunsTheCommandTheInstallationNames) {
    configure("poweroff = systemctl poweroff\n");
    EXPECT_EQ(platform::power_off_computer(), platform::PowerOffResult::Started);
    ASSERT_EQ(rt.started_processes().size(), 1u);
    EXPECT_EQ(rt.started_processes()[0].command, "systemctl poweroff");
    EXPECT_EQ(platform::power_off_message(platform::PowerOffResult::Started), "");
}

TEST_F(PowerOffTest, WithoutACommandNothingRunsAndTheOperatorIsTold) {
    for (const char* conf : {"", "poweroff =\n", "keyboard = onboard\n"}) {
        configure(conf);
        EXPECT_EQ(platform::power_off_computer(), platform::PowerOffResult::NoCommand) << conf;
    }
    EXPECT_TRUE(rt.started_processes().empty());
    EXPECT_NE(platform::power_off_message(platform::PowerOffResult::NoCommand).find("poweroff"),
              std::string::npos);
}

TEST_F(PowerOffTest, ACommandThatCannotStartIsReported) {
    configure("poweroff = /no/such/program\n");
    rt.fail_process_start();
    EXPECT_EQ(platform::power_off_computer(), platform::PowerOffResult::CommandFailed);
    EXPECT_NE(platform::power_off_message(platform::PowerOffResult::CommandFailed), "");
}

}  // namespace
