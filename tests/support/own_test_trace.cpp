#include "tests/support/own_test_trace.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_folder.h"

namespace test_support {

namespace {

// The exit status of a shell command, or -1 when it did not exit by itself.
int exit_status_of(const std::string& command) {
    const int status = std::system(command.c_str());
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

OwnTestTrace trace_own_test(const std::string& test_name, const std::string& options) {
    OwnTestTrace trace;
    if (exit_status_of("strace -V >/dev/null 2>&1") != 0) {
        trace.cannot_trace = "strace is not installed";
        return trace;
    }
    if (exit_status_of("strace -f -qq -o /dev/null true >/dev/null 2>&1") != 0) {
        trace.cannot_trace = "strace cannot trace here (no ptrace permission)";
        return trace;
    }
    TempFolder trace_folder;
    const std::filesystem::path file = trace_folder.path() / "trace";
    // The test's own sanitizer options stay (a test program run behind a shim needs them).
    const std::string command =
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq " + options +
        " -o '" + file.string() + "' /proc/" + std::to_string(::getpid()) +
        "/exe --gtest_also_run_disabled_tests --gtest_filter=" + test_name + " >/dev/null 2>&1";
    // strace ends with the traced program's status: strace itself works here (asked above), so
    // a failure is the test's.
    const int status = exit_status_of(command);
    if (status != 0) {
        trace.test_failed = "the traced test " + test_name + " failed under strace (exit status " +
                            std::to_string(status) + ")";
    }
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) trace.lines.push_back(line);
    return trace;
}

}  // namespace test_support
