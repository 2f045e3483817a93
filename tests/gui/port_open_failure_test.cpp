// A port that start-up cannot open stays silent for the operator (the program runs on without
// that board) but leaves one line for a maintainer on the standard error stream.

#include <gtest/gtest.h>

#include <string>

#include "gui/qt_runtime.h"
#include "gui_test_support.h"

namespace {

TEST(PortOpenFailure, EachPortThatCannotBeOpenedLeavesOneLineOnStderr) {
    gui_test::ensure_application();
    gui::QtRuntime runtime({{3, "/nonexistent/ttyS2"}});
    const struct {
        int com;
        const char* says;
    } cases[] = {{3, "COM3 cannot be opened: cannot open /nonexistent/ttyS2"},
                 {4, "COM4 has no device in zemtest.conf"}};
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(runtime.open_serial(c.com, platform::SerialSettings{}), nullptr);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind(std::string("zemtest: ") + c.says, 0), 0u) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    }
}

}  // namespace
