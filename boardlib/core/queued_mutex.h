#pragma once
// A mutex for the threads of one process, handed over in the order the threads asked for it.
// Letting it go while others wait hands it to the first of them, so a thread that lets go and
// asks again at once queues behind those already waiting: a waiter with a deadline is never
// starved by threads that take it back to back. A waiter sleeps on a condition variable of its
// own until it is handed the mutex or its deadline passes; a waiter that gives up leaves the
// queue and nothing else behind. Not recursive.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace boardlib::core {

class QueuedMutex {
  public:
    using Clock = std::chrono::steady_clock;

    QueuedMutex() = default;
    QueuedMutex(const QueuedMutex&) = delete;
    QueuedMutex& operator=(const QueuedMutex&) = delete;

    void lock();
    // Takes the mutex unless `deadline` passes first; whether it was taken.
    bool lock_until(Clock::time_point deadline);
    void unlock();

    // Around a fork (pthread_atfork): before it, the calling thread holds the queue's guard so
    // that no other thread is caught half-way through a change of it; in the parent the guard is
    // let go again; in the child the mutex is free with nobody waiting, since the threads that
    // held it or waited for it did not come along.
    void before_fork();
    void after_fork_in_parent();
    void after_fork_in_child();

  private:
    struct Waiter {
        std::condition_variable woken;
        bool handed = false;
    };
    // With the guard held: takes the mutex when it is free (true), else queues `me`.
    bool take_or_queue(Waiter& me);

    std::mutex guard_;
    bool held_ = false;  // when false, nobody waits
    std::deque<Waiter*> waiting_;
};

}  // namespace boardlib::core
