#include "tests/support/lock_file_holder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace test_support {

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
    held_ = child_ > 0 && ::read(said[0], &answer, 1) == 1 && answer == 'H';
    ::close(said[0]);
}

LockFileHolder::~LockFileHolder() {
    release();
}

void LockFileHolder::release() {
    if (go_ >= 0) ::close(go_);
    go_ = -1;
    if (child_ > 0) {
        int status = 0;
        ::waitpid(child_, &status, 0);
    }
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
