#include "tests/support/own_test_trace.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_folder.h"

namespace test_support {

OwnTestTrace trace_own_test(const std::string& test_name, const std::string& options) {
    OwnTestTrace trace;
    if (std::system("strace -V >/dev/null 2>&1") != 0) {
        trace.cannot_trace = "strace is not installed";
        return trace;
    }
    TempFolder trace_folder;
    const std::filesystem::path file = trace_folder.path() / "trace";
    // The test's own sanitizer options stay (a test program run behind a shim needs them).
    const std::string command =
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "
        "strace -f -qq " +
        options + " -o '" + file.string() + "' /proc/" + std::to_string(::getpid()) +
        "/exe --gtest_filter=" + test_name + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(file)) {
        trace.cannot_trace = "strace cannot trace here (no ptrace permission)";
        return trace;
    }
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) trace.lines.push_back(line);
    return trace;
}

}  // namespace test_support
