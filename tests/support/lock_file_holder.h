#pragma once
// Another process that holds a lock file (an exclusive flock), as another program that uses
// the board library holds the library's machine-wide lock; and a lock folder of the test's own
// (KELVRA_LOCK_FOLDER) for as long as an object lives, so that holding the library's lock for a
// while keeps no other test or program on the machine waiting.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/helper_child.h"
#include "tests/support/temp_folder.h"

namespace test_support {

class LockFileHolder {
  public:
    // Forks a child that opens `path` (creating it), takes the lock and holds it until
    // release() or the object's end; returns once the child holds it (held() says whether), or
    // after a few seconds without it (the lock is held elsewhere: the child is ended). With
    // `takes_again_after`, the child lets go after each such time and takes the lock again at
    // once, as a program that calls the library back to back does.
    explicit LockFileHolder(
        const std::string& path,
        std::optional<std::chrono::milliseconds> takes_again_after = std::nullopt);
    ~LockFileHolder();
    LockFileHolder(const LockFileHolder&) = delete;
    LockFileHolder& operator=(const LockFileHolder&) = delete;

    bool held() const { return held_; }
    // The child lets go (it ends); returns once it has ended (killed after a few seconds).
    void release();

  private:
    std::unique_ptr<HelperChild> child_;
    bool held_ = false;
};

// Whether another process that waits for the lock in the kernel (a blocking flock, woken when
// the lock is let go) takes it within `limit`. Its waiting starts at the call; the child is
// ended either way (killed while it still waits), which lets go of a lock it took.
bool kernel_waiter_takes_within(const std::string& path, std::chrono::milliseconds limit);

// The library's lock files in a fresh folder for the object's life (the variable is restored
// at its end). Set it before the library's first lock in the process takes its folder.
class OwnLockFolder {
  public:
    OwnLockFolder();
    ~OwnLockFolder();
    OwnLockFolder(const OwnLockFolder&) = delete;
    OwnLockFolder& operator=(const OwnLockFolder&) = delete;

    // The lock file of a named mutex in this folder.
    std::string lock_file(const std::string& mutex_name) const;

  private:
    TempFolder folder_{"locks"};
    std::string before_;
    bool was_set_ = false;
};

}  // namespace test_support
