#include "tests/support/lock_file_holder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "tests/support/child_end.h"

namespace test_support {

namespace {

// How long the child may take to take the lock, and to end once told to: it takes a free lock
// at once; when it does not, the lock is held by the test itself, a fault the test then sees.
constexpr std::chrono::milliseconds kChildWithin{5000};

}  // namespace

LockFileHolder::LockFileHolder(const std::string& path) {
    int said[2];
    int go[2];
    if (::pipe(said) != 0) return;
    if (::pipe(go) != 0) {
        ::close(said[0]);
        ::close(said[1]);
        return;
    }
    child_ = ::fork();
    if (child_ == 0) {
        // Only what is safe after a fork: the lock, a byte to say so, a wait for the end.
        ::close(said[0]);
        ::close(go[1]);
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
        const char held = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? 'H' : 'N';
        if (::write(said[1], &held, 1) != 1) ::_exit(1);
        char ignored = 0;
        while (::read(go[0], &ignored, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(said[1]);
    ::close(go[0]);
    go_ = go[1];
    char answer = 0;
    held_ = child_ > 0 && readable_within(said[0], kChildWithin) &&
            ::read(said[0], &answer, 1) == 1 && answer == 'H';
    ::close(said[0]);
    if (!held_) release();
}

LockFileHolder::~LockFileHolder() {
    release();
}

void LockFileHolder::release() {
    if (go_ >= 0) ::close(go_);
    go_ = -1;
    if (child_ > 0) end_child_within(child_, kChildWithin);
    child_ = -1;
    held_ = false;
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
