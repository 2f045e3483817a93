/*
 * Decides whether another instance already runs for a program folder by taking an flock on a file
 * and keeping its descriptor open. other_instance_running tries the file in the program folder
 * first and turns to the runtime folder only when that file is unusable, not when it is taken. The
 * descriptor in fd_ is the lock: it is set only on success, and release or the destructor gives it
 * up.
 */
#include "app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/diagnostics.h"

namespace app {

namespace {

namespace stdfs = std::filesystem;

// FNV-1a of the folder's full name: stable from one start to the next.
std::string folder_identity(const stdfs::path& folder) {
    // Resolves links and dots, so that two spellings of one folder give the same hash; if that
    // fails, the name is used as given.
    std::error_code ec;
    stdfs::path full = stdfs::weakly_canonical(folder, ec);
    if (ec) full = folder;
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : full.string()) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen hex digits and the closing null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// A folder that is a real folder (not a link) owned by this user and closed to others.
bool private_folder(const stdfs::path& folder) {
    // lstat does not follow a link, so a link fails the folder test. Mode 0700 passes, 0755 does
    // not.
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

stdfs::path runtime_folder() {
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg != nullptr && xdg[0] == '/') {
        if (private_folder(xdg)) return xdg;
    }
    const stdfs::path own = "/tmp/zemtest-" + std::to_string(::getuid());
    ::mkdir(own.c_str(), 0700);  // may exist already; checked below
    return private_folder(own) ? own : stdfs::path();
}

}  // namespace

SingleInstanceLock::~SingleInstanceLock() {
    release();
}

stdfs::path SingleInstanceLock::runtime_lock_file(const stdfs::path& folder) {
    const stdfs::path base = runtime_folder();
    if (base.empty()) return {};
    return base / ("zemtest-" + folder_identity(folder) + ".lock");
}

SingleInstanceLock::Outcome SingleInstanceLock::try_lock(const stdfs::path& file) {
    // O_CLOEXEC keeps the descriptor out of programs started from here, which would otherwise hold
    // the lock on after this one ends.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // A file that may not be written can still be locked through a read-only descriptor.
    if (fd < 0 && errno == EACCES) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return Outcome::Unusable;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Outcome::Unusable;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // errno is read before close, which may overwrite it.
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        return taken ? Outcome::Taken : Outcome::Unusable;
    }
    fd_ = fd;
    return Outcome::Held;
}

bool SingleInstanceLock::other_instance_running(const stdfs::path& folder) {
    // Without this, a repeated call would meet this object's own lock through a second descriptor
    // and report it as another instance.
    release();
    switch (try_lock(folder / kInstanceLockName)) {
        case Outcome::Held:
            return false;
        case Outcome::Taken:
            return true;
        case Outcome::Unusable:
            break;
    }
    const stdfs::path fallback = runtime_lock_file(folder);
    const Outcome outcome = fallback.empty() ? Outcome::Unusable : try_lock(fallback);
    if (outcome == Outcome::Unusable) {
        platform::tell_maintainer("no single-instance lock can be had in " + folder.string() +
                                  " nor in the user's runtime folder");
    }
    return outcome == Outcome::Taken;
}

// Calling it again does nothing, since fd_ is then -1. The lock file stays on disk.
void SingleInstanceLock::release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace app
