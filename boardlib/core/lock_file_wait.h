#pragma once
// The wait for the exclusive flock of a lock file, cut off at a deadline.
//
// The calling thread sleeps in the kernel's own wait for the lock, so the kernel wakes it when
// the holder lets go, as it wakes a waiter without a deadline: a holder that lets go and takes
// the lock again at once does not keep it from a waiter any more than from any other. At the
// deadline a timer of the wait's own (a POSIX timer that signals the waiting thread alone, with
// a realtime signal the process left at its default action) interrupts the wait. The timer is
// deleted and a signal of it still pending is taken back before the wait returns, so the wait
// leaves no thread, no descriptor, no timer and no signal behind, however often it gives up.
//
// When the process leaves no realtime signal free or no timer can be made, the wait tries the
// lock at short pauses instead (at most kLongestPause apart) until the deadline.

#include <chrono>

namespace boardlib::core {

// Takes the exclusive lock on `fd` unless `deadline` passes first; whether it was taken. An
// error other than a busy lock counts as taken, as it does for a wait without a deadline.
bool lock_file_until(int fd, std::chrono::steady_clock::time_point deadline);

}  // namespace boardlib::core
