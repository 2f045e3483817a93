#pragma once
// What a test sees of another thread of its own process from outside, through /proc: whether it
// sleeps in the kernel's wait on a lock. Read with no allocation, so that the reading thread
// never contends with the one it reads for the allocator's locks.

#include <sys/types.h>

namespace test_support {

// The thread waits on a lock: asleep in the kernel's wait on a futex, and still so, not woken
// meanwhile, a moment later.
bool waits_on_a_lock(pid_t thread);

}  // namespace test_support
