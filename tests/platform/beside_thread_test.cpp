// Tasks beside the window's thread: each runs at its interval until it says it is done; a
// stopped task runs no more once stop() returns, a run under way ending first. Every wait is on
// a condition with a deadline.

#include "platform/beside_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct Seen {
    std::mutex mutex;
    std::condition_variable changed;
    int runs = 0;
    bool in_run = false;

    // A task that counts its runs, done after `done_after` of them (0: never).
    platform::BesideThread::Task counting(int done_after) {
        return [this, done_after] {
            const std::lock_guard<std::mutex> lock(mutex);
            ++runs;
            changed.notify_all();
            return runs == done_after;
        };
    }
    bool wait_for_runs(int count) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, 5s, [&] { return runs >= count; });
    }
};

TEST(BesideThread, ATaskRunsAtItsIntervalUntilItIsDone) {
    Seen seen;
    platform::BesideThread beside;
    beside.start(1ms, seen.counting(3));
    ASSERT_TRUE(seen.wait_for_runs(3));
    // Done: it runs no more, while another task still runs beside it.
    Seen other;
    beside.start(1ms, other.counting(0));
    ASSERT_TRUE(other.wait_for_runs(5));
    const std::lock_guard<std::mutex> lock(seen.mutex);
    EXPECT_EQ(seen.runs, 3);
}

TEST(BesideThread, AStoppedTaskRunsNoMoreOnceStopReturns) {
    Seen seen;
    platform::BesideThread beside;
    const int id = beside.start(1ms, [&] {
        {
            const std::lock_guard<std::mutex> lock(seen.mutex);
            seen.in_run = true;
            ++seen.runs;
            seen.changed.notify_all();
        }
        std::this_thread::yield();
        const std::lock_guard<std::mutex> lock(seen.mutex);
        seen.in_run = false;
        return false;
    });
    ASSERT_TRUE(seen.wait_for_runs(2));
    beside.stop(id);
    int runs = 0;
    {
        const std::lock_guard<std::mutex> lock(seen.mutex);
        EXPECT_FALSE(seen.in_run);
        runs = seen.runs;
    }
    // Another task's runs go on on the same thread: the stopped one would have run among them.
    Seen other;
    beside.start(1ms, other.counting(0));
    ASSERT_TRUE(other.wait_for_runs(5));
    const std::lock_guard<std::mutex> lock(seen.mutex);
    EXPECT_EQ(seen.runs, runs);
}

}  // namespace
