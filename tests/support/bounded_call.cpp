#include "tests/support/bounded_call.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace test_support {

bool returns_within(std::chrono::milliseconds limit, const std::function<void()>& call,
                    const std::function<void()>& unblock) {
    std::mutex mutex;
    std::condition_variable changed;
    bool returned = false;
    std::thread caller([&] {
        call();
        std::lock_guard lock(mutex);
        returned = true;
        changed.notify_all();
    });
    const auto returns_by = [&](std::chrono::milliseconds wait) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, wait, [&] { return returned; });
    };
    const bool in_time = returns_by(limit);
    if (!in_time) {
        unblock();
        if (!returns_by(limit)) {
            std::fprintf(stderr,
                         "a call still waits %lld ms after what it waits on let go; the test "
                         "program cannot go on\n",
                         static_cast<long long>(limit.count()));
            std::abort();
        }
    }
    caller.join();
    return in_time;
}

}  // namespace test_support
