#pragma once
// The system calls of one test of the running test program, run again under strace: for the
// tests that show an order of calls (a file's data flushed before its name, a folder after the
// name placed in it).

#include <string>
#include <vector>

namespace test_support {

struct OwnTestTrace {
    std::vector<std::string> lines;  // strace's lines, in order (what was written, if anything)
    std::string cannot_trace;        // why strace cannot trace here (missing, no ptrace), else ""
    // The traced test itself failed (strace traced it and it ended with a failure): a red test,
    // never a reason to skip. "" when it passed.
    std::string test_failed;
};

// Runs the test `test_name` ("Suite.Test", a disabled one too) of this program under
// `strace -f -qq` with the further `options` (a "-e trace=..." at least) and reads back the
// trace. Whether strace can trace at all is asked first, of a program of its own, so that a
// failure of the traced test is never taken for strace's. The leak checker, which cannot work
// under a tracer, is off in the traced run; that run checks nothing else.
OwnTestTrace trace_own_test(const std::string& test_name, const std::string& options);

}  // namespace test_support
