#pragma once
// One program per test set: the first instance holds an exclusive lock on a file in the program
// folder for as long as it runs; a second one finds the lock taken. The kernel drops the lock
// when its holder ends, however it ends, so a crashed instance never blocks the next start.

#include <filesystem>

namespace app {

inline constexpr const char* kInstanceLockName = "zemtest.lock";

class SingleInstanceLock {
  public:
    SingleInstanceLock() = default;
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when another instance holds the lock of `folder`. Otherwise this object holds it
    // from now on (a folder where no lock file can be made counts as no other instance).
    bool other_instance_running(const std::filesystem::path& folder);

    void release();
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace app
