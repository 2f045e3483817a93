#include "boardlib/core/lock_file_wait.h"

#include <signal.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

namespace boardlib::core {

namespace {

using Clock = std::chrono::steady_clock;

// How often the timer signals once the deadline has come, until the wait has seen it: a signal
// that came just before the thread went to sleep in the kernel is followed by another.
constexpr long kSignalAgainNs = 1'000'000;

// The longest pause between two tries when the wait cannot sleep in the kernel.
constexpr std::chrono::milliseconds kLongestPause{20};

// Only there to interrupt the wait: installed without SA_RESTART, so the kernel ends the
// interrupted flock with EINTR.
void on_wake_signal(int) {}

// The realtime signal that cuts a wait off: the highest one whose handler is ours, or that the
// process leaves at its default action, which is then given ours. -1 when none is either. No
// lock of its own, so that a fork can never leave one held: two threads that both find the
// signal free give it the same handler.
int wake_signal() {
    for (int candidate = SIGRTMAX; candidate >= SIGRTMIN; --candidate) {
        struct sigaction now {};
        if (::sigaction(candidate, nullptr, &now) != 0) continue;
        const bool plain_handler = (now.sa_flags & SA_SIGINFO) == 0;
        if (plain_handler && now.sa_handler == on_wake_signal) return candidate;
        if (!plain_handler || now.sa_handler != SIG_DFL) continue;
        struct sigaction ours {};
        ours.sa_handler = on_wake_signal;
        sigemptyset(&ours.sa_mask);
        ours.sa_flags = 0;
        if (::sigaction(candidate, &ours, nullptr) == 0) return candidate;
    }
    return -1;
}

// One try without waiting: taken (true), busy (false), or an error, which counts as taken.
bool try_lock(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        return errno != EWOULDBLOCK;
    }
}

timespec as_timespec(Clock::time_point at) {
    // The steady clock is CLOCK_MONOTONIC.
    const auto since = at.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    return timespec{static_cast<time_t>(seconds.count()),
                    static_cast<long>(std::chrono::nanoseconds(since - seconds).count())};
}

// The wait in the kernel, the timer signalling this thread from `deadline` on. False when no
// timer could be had (nothing was waited for).
bool sleep_for_lock(int fd, Clock::time_point deadline, bool& taken) {
    const int signal_number = wake_signal();
    if (signal_number < 0) return false;
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = signal_number;
    event._sigev_un._tid = ::gettid();
    timer_t timer{};
    if (::timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) return false;
    itimerspec when{};
    when.it_value = as_timespec(deadline);
    when.it_interval.tv_nsec = kSignalAgainNs;

    sigset_t only_ours;
    sigemptyset(&only_ours);
    sigaddset(&only_ours, signal_number);
    sigset_t before;
    ::pthread_sigmask(SIG_UNBLOCK, &only_ours, &before);
    if (::timer_settime(timer, TIMER_ABSTIME, &when, nullptr) != 0) {
        ::timer_delete(timer);
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
        return false;
    }
    for (;;) {
        if (::flock(fd, LOCK_EX) == 0 || errno != EINTR) {
            taken = true;
            break;
        }
        // Interrupted: by the timer at the deadline, or by another signal of the process.
        if (Clock::now() >= deadline) {
            taken = false;
            break;
        }
    }
    ::timer_delete(timer);
    // A signal the timer sent before it was deleted may still be pending: take it back, so that
    // it interrupts no call of the caller's.
    ::pthread_sigmask(SIG_BLOCK, &only_ours, nullptr);
    const timespec no_wait{};
    while (::sigtimedwait(&only_ours, nullptr, &no_wait) == signal_number) {
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return true;
}

// Tries again and again, short pauses first, until the lock is taken or the deadline passes.
bool poll_for_lock(int fd, Clock::time_point deadline) {
    std::chrono::milliseconds pause{1};
    for (;;) {
        if (try_lock(fd)) return true;
        const auto now = Clock::now();
        if (now >= deadline) return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, kLongestPause);
    }
}

}  // namespace

bool lock_file_until(int fd, Clock::time_point deadline) {
    if (try_lock(fd)) return true;
    if (Clock::now() >= deadline) return false;
    bool taken = false;
    if (sleep_for_lock(fd, deadline, taken)) return taken;
    return poll_for_lock(fd, deadline);
}

}  // namespace boardlib::core
