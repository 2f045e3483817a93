#include "boardlib/core/queued_mutex.h"

#include <algorithm>

namespace boardlib::core {

bool QueuedMutex::take_or_queue(Waiter& me) {
    if (!held_) {
        held_ = true;
        return true;
    }
    waiting_.push_back(&me);
    return false;
}

void QueuedMutex::lock() {
    std::unique_lock hold(guard_);
    Waiter me;
    if (take_or_queue(me)) return;
    me.woken.wait(hold, [&] { return me.handed; });
}

bool QueuedMutex::lock_until(Clock::time_point deadline) {
    std::unique_lock hold(guard_);
    Waiter me;
    if (take_or_queue(me)) return true;
    if (me.woken.wait_until(hold, deadline, [&] { return me.handed; })) return true;
    waiting_.erase(std::find(waiting_.begin(), waiting_.end(), &me));
    return false;
}

void QueuedMutex::unlock() {
    std::lock_guard hold(guard_);
    if (waiting_.empty()) {
        held_ = false;
        return;
    }
    // Handed over while the guard is held: the waiter cannot leave (and take its condition
    // variable with it) before it has the guard again.
    Waiter* next = waiting_.front();
    waiting_.pop_front();
    next->handed = true;
    next->woken.notify_one();
}

void QueuedMutex::before_fork() {
    guard_.lock();
}

void QueuedMutex::after_fork_in_parent() {
    guard_.unlock();
}

void QueuedMutex::after_fork_in_child() {
    held_ = false;
    waiting_.clear();
    guard_.unlock();
}

}  // namespace boardlib::core
