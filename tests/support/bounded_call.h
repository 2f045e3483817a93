#pragma once
// A call that may wait on something the test holds (a lock another process or thread keeps),
// run with a deadline: a call that does not give up in time makes the test fail with a reason
// instead of hanging it until ctest's timeout.

#include <chrono>
#include <functional>

namespace test_support {

// Runs `call` on a thread of its own and waits at most `limit` for it to return: whether it
// did. When it did not, `unblock` runs (what lets the call go on: the holder it waits on lets
// go) and the thread is waited for once more, as long. A call that even then does not return
// ends the test program with a message (std::abort): its thread uses the test's objects, so it
// can be neither left behind nor waited for without end.
bool returns_within(std::chrono::milliseconds limit, const std::function<void()>& call,
                    const std::function<void()>& unblock);

}  // namespace test_support
