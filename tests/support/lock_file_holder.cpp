#include "tests/support/lock_file_holder.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "tests/support/helper_child.h"

namespace test_support {

namespace {

// How long the child may take to take the lock, and to end once told to: it takes a free lock
// at once; when it does not, the lock is held by the test itself, a fault the test then sees.
constexpr std::chrono::milliseconds kChildWithin{5000};

}  // namespace

LockFileHolder::LockFileHolder(const std::string& path,
                               std::optional<std::chrono::milliseconds> takes_again_after) {
    const int hold_ms = takes_again_after ? static_cast<int>(takes_again_after->count()) : -1;
    child_ = std::make_unique<HelperChild>(
        [&path, hold_ms](int say, int stop) {
            // Only what is safe after a fork: the lock, a byte to say so, a wait for the end
            // (while it lasts, the lock let go and taken again at once every `hold_ms`).
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
            const char held = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? 'H' : 'N';
            if (::write(say, &held, 1) != 1) return 1;
            for (;;) {
                pollfd end{stop, POLLIN, 0};
                const int ready = ::poll(&end, 1, hold_ms);
                if (ready > 0) return 0;
                if (ready == 0) {
                    ::flock(fd, LOCK_UN);
                    ::flock(fd, LOCK_EX);
                }
            }
        },
        kChildWithin);
    held_ = child_->said() == 'H';
    if (!held_) release();
}

LockFileHolder::~LockFileHolder() {
    release();
}

void LockFileHolder::release() {
    if (child_) child_->stop(kChildWithin);
    child_.reset();
    held_ = false;
}

bool kernel_waiter_takes_within(const std::string& path, std::chrono::milliseconds limit) {
    HelperChild waiter(
        [&path](int say, int) {
            // Only what is safe after a fork: the wait for the lock, a byte to say it was taken.
            const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
            int taken = -1;
            while (fd >= 0 && (taken = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
            }
            const char answer = taken == 0 ? 'T' : 'N';
            return ::write(say, &answer, 1) == 1 ? 0 : 1;
        },
        limit);
    const bool taken = waiter.said() == 'T';
    waiter.stop(taken ? kChildWithin : std::chrono::milliseconds(0));
    return taken;
}

OwnLockFolder::OwnLockFolder() {
    if (const char* before = std::getenv("KELVRA_LOCK_FOLDER")) {
        before_ = before;
        was_set_ = true;
    }
    ::setenv("KELVRA_LOCK_FOLDER", folder_.path().c_str(), 1);
}

OwnLockFolder::~OwnLockFolder() {
    if (was_set_) {
        ::setenv("KELVRA_LOCK_FOLDER", before_.c_str(), 1);
    } else {
        ::unsetenv("KELVRA_LOCK_FOLDER");
    }
}

std::string OwnLockFolder::lock_file(const std::string& mutex_name) const {
    return (folder_.path() / (mutex_name + ".lock")).string();
}

}  // namespace test_support
