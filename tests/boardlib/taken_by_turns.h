#pragma once
// How often a wait with a deadline takes a lock that another process takes back to back,
// beside a waiter that the kernel wakes when the lock is let go (another process in a blocking
// flock). The two wait by turns, each as long, so that both meet the same holder and the same
// load of the machine; the rule is a share of the kernel waiter's count, not a number of its
// own, since how often a woken waiter wins the race with the holder's next take depends on the
// machine.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace boardlib_test {

struct TakenByTurns {
    int turns = 0;  // of each waiter
    int ours = 0;
    int kernel_waiter = 0;
};

// `our_wait` waits for the lock of `lock_file` at most `limit` and lets go of what it took:
// whether it took it.
TakenByTurns take_by_turns(const std::string& lock_file, int turns, std::chrono::milliseconds limit,
                           const std::function<bool()>& our_wait);

// Ours took the lock at least three quarters as often as the kernel waiter.
::testing::AssertionResult as_often_as_the_kernel_waiter(const TakenByTurns& taken);

}  // namespace boardlib_test
