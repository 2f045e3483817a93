/*
 * Runs the kernel waiter and our wait alternately on one lock and judges the two counts by
 * cross-multiplying, which avoids integer division: against 8 kernel takes, 6 of ours pass (24 >=
 * 24) and 5 fail (20 < 24).
 */
#include "tests/boardlib/taken_by_turns.h"

#include "tests/support/lock_file_holder.h"

namespace boardlib_test {

TakenByTurns take_by_turns(const std::string& lock_file, int turns, std::chrono::milliseconds limit,
                           const std::function<bool()>& our_wait) {
    TakenByTurns taken;
    // The result's own field is the loop counter, so it ends as the number of turns run.
    for (; taken.turns < turns; ++taken.turns) {
        if (test_support::kernel_waiter_takes_within(lock_file, limit)) ++taken.kernel_waiter;
        if (our_wait()) ++taken.ours;
    }
    return taken;
}

::testing::AssertionResult as_often_as_the_kernel_waiter(const TakenByTurns& taken) {
    ::testing::AssertionResult result = 4 * taken.ours >= 3 * taken.kernel_waiter
                                            ? ::testing::AssertionSuccess()
                                            : ::testing::AssertionFailure();
    return result << "in " << taken.turns << " turns each, the wait took the lock " << taken.ours
                  << " times, a waiter woken by the kernel " << taken.kernel_waiter << " times";
}

}  // namespace boardlib_test
