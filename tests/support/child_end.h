#pragma once
// The end of a child process that a test forked, awaited with a deadline and never longer: a
// child that hangs makes the test fail with a reason instead of holding the test program until
// ctest's timeout.

#include <sys/types.h>

#include <chrono>
#include <optional>

namespace test_support {

// Waits up to `limit` for the end of child `pid` and collects it: its wait status, or nothing
// when it still runs (it is then left running, not collected).
std::optional<int> wait_child_end(pid_t pid, std::chrono::milliseconds limit);

// As wait_child_end, but a child that still runs at `limit` is killed (SIGKILL) and collected,
// so that no test leaves one behind: its status, or nothing when it had to be killed.
std::optional<int> end_child_within(pid_t pid, std::chrono::milliseconds limit);

// Whether `fd` becomes readable (data, or the writer's end) within `limit`.
bool readable_within(int fd, std::chrono::milliseconds limit);

}  // namespace test_support
