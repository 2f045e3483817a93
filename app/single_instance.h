#pragma once
// One program per test set: the first instance holds an exclusive lock on a file in the program
// folder for as long as it runs; a second one finds the lock taken. The kernel drops the lock
// when its holder ends, however it ends, so a crashed instance never blocks the next start.
//
// Where that file cannot be used (a folder of its name, a read-only program folder, a file
// system without locks), a lock in the user's runtime folder decides instead: XDG_RUNTIME_DIR,
// or a folder of the user's own under /tmp. Its name carries the program folder's identity, so
// that two installations do not block each other, and every instance of one installation that
// cannot use the program folder's file meets the others there.

#include <filesystem>
#include <string>

namespace app {

inline constexpr const char* kInstanceLockName = "zemtest.lock";

class SingleInstanceLock {
  public:
    SingleInstanceLock() = default;
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when another instance holds the lock of `folder`. Otherwise this object holds it
    // from now on. When no lock at all can be had, the start goes on (and says so on stderr).
    bool other_instance_running(const std::filesystem::path& folder);

    void release();
    bool held() const { return fd_ >= 0; }

    // The lock file in the user's runtime folder for the program folder `folder`; empty when
    // no such folder can be had.
    static std::filesystem::path runtime_lock_file(const std::filesystem::path& folder);

  private:
    enum class Outcome { Held, Taken, Unusable };
    Outcome try_lock(const std::filesystem::path& file);

    int fd_ = -1;
};

}  // namespace app
