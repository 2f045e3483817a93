#pragma once
// A named mutex shared by every process on the machine: an exclusive flock on a lock file
// under /run/lock (or /tmp when that is not writable), so the kernel releases it when the
// owning process dies. It is recursive for the owning thread: a thread that holds it may take
// it again and must release it as often.
//
// One object per lock file lives for the whole process (open() hands out the same object again), so
// a handle kept by one caller stays valid while another "closes" its own reference. After a
// fork the child opens its own lock file description at its next lock, so parent and child
// exclude each other instead of sharing one lock; and the child starts with every mutex free
// among its own threads, whatever thread of the parent held it or waited for it at the fork.
//
// lock() waits without limit; lock_within() gives up after its time, whoever holds the mutex (a
// thread of this process or another process), so that a caller that must stay responsive never
// waits on a holder that does not let go. Either wait sleeps until it is woken at a release:
// the threads of this process queue for the mutex and are handed it in turn (QueuedMutex), and
// the one whose turn it is sleeps in the kernel's wait for the lock file (lock_file_until), so
// that a thread or process that lets go and takes the mutex again at once does not starve a
// waiter. A timed wait that gives up leaves no thread and no descriptor behind.
//
// The lock file is opened close-on-exec and the lock is let go by LOCK_UN, never by closing
// alone: a child forked without exec shares the description, and would keep a lock that is only
// closed.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "boardlib/core/queued_mutex.h"

namespace boardlib::core {

class NamedMutex {
  public:
    // Creates or opens the mutex of this name; nullptr when its lock file can be neither
    // created nor opened.
    static NamedMutex* open(const std::string& name);

    void lock();
    // Takes the mutex unless `limit` passes first; whether it was taken.
    bool lock_within(std::chrono::milliseconds limit);
    // False when the calling thread does not hold the mutex.
    bool unlock();

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }

    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;
    ~NamedMutex();

  private:
    NamedMutex(std::string name, std::string path, int fd);
    int descriptor_of_this_process();

    // Around a fork, for every mutex of the process (registered with pthread_atfork at the
    // first open).
    static void before_fork();
    static void after_fork_in_parent();
    static void after_fork_in_child();

    std::string name_;
    std::string path_;
    QueuedMutex in_process_;
    std::atomic<std::thread::id> owner_{};
    unsigned depth_ = 0;
    std::mutex fd_guard_;
    int fd_ = -1;
    pid_t fd_pid_ = 0;
};

// Folder of the lock files: the folder KELVRA_LOCK_FOLDER names when it is a writable folder
// (a test run's own), else /run/lock when it is a writable folder, else /tmp.
std::string lock_folder();

// Opens (creating when needed) the lock file of a name; -1 on failure.
int open_lock_file(const std::string& path);

}  // namespace boardlib::core
