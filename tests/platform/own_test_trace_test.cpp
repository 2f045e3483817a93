// The tracing of one of this program's own tests: a traced test that fails is a failure told as
// such, never taken for strace's inability to trace (which alone skips the tests that trace).

#include "tests/support/own_test_trace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "tests/support/temp_folder.h"

namespace {

// Flushes a file of its own, for the trace to show.
void flush_a_file() {
    test_support::TempFolder folder;
    const int fd = ::open(folder.write_file("f", "x").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ::fsync(fd);
    ::close(fd);
}

// Run only when traced below.
TEST(OwnTestTraceTarget, DISABLED_FlushesAndPasses) {
    flush_a_file();
}

TEST(OwnTestTraceTarget, DISABLED_FlushesAndFails) {
    flush_a_file();
    ADD_FAILURE() << "fails on purpose, when traced";
}

bool has_flush(const test_support::OwnTestTrace& trace) {
    return std::any_of(trace.lines.begin(), trace.lines.end(), [](const std::string& line) {
        return line.find("fsync(") == 0 || line.find(" fsync(") != std::string::npos;
    });
}

TEST(OwnTestTrace, ATracedTestThatFailsIsToldAsAFailureWithItsTrace) {
    const test_support::OwnTestTrace passing = test_support::trace_own_test(
        "OwnTestTraceTarget.DISABLED_FlushesAndPasses", "-e trace=fsync");
    if (!passing.cannot_trace.empty()) GTEST_SKIP() << passing.cannot_trace;
    EXPECT_EQ(passing.test_failed, "");
    EXPECT_TRUE(has_flush(passing));

    const test_support::OwnTestTrace failing = test_support::trace_own_test(
        "OwnTestTraceTarget.DISABLED_FlushesAndFails", "-e trace=fsync");
    EXPECT_EQ(failing.cannot_trace, "") << "strace traced the passing test just before";
    EXPECT_NE(failing.test_failed, "");
    EXPECT_TRUE(has_flush(failing)) << "the trace written is still there to check";
}

}  // namespace
