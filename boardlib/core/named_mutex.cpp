#include "boardlib/core/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>

namespace boardlib::core {

namespace {

std::mutex& registry_guard() {
    static std::mutex guard;
    return guard;
}

// By lock file. Never destroyed: an export may still hold a mutex while the process runs its
// exit handlers.
std::map<std::string, NamedMutex*>& registry() {
    static auto* mutexes = new std::map<std::string, NamedMutex*>();
    return *mutexes;
}

bool valid_name(const std::string& name) {
    if (name.empty() || name.size() > 200) return false;
    for (const char c : name) {
        if (c == '/' || c == '\0') return false;
    }
    return name != "." && name != "..";
}

}  // namespace

std::string lock_folder() {
    struct stat info {};
    // A folder of its own for a test run, so that a test that holds a lock for long keeps no
    // other user of the machine waiting.
    if (const char* own = std::getenv("KELVRA_LOCK_FOLDER"); own != nullptr && *own != '\0') {
        if (::stat(own, &info) == 0 && S_ISDIR(info.st_mode) && ::access(own, W_OK | X_OK) == 0) {
            return own;
        }
    }
    if (::stat("/run/lock", &info) == 0 && S_ISDIR(info.st_mode) &&
        ::access("/run/lock", W_OK | X_OK) == 0) {
        return "/run/lock";
    }
    return "/tmp";
}

int open_lock_file(const std::string& path) {
    // Every process may use the mutex, whoever created it first.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
        ::fchmod(fd, 0666);
        return fd;
    }
    // A lock file of another user that we may only read still takes a lock.
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
}

NamedMutex* NamedMutex::open(const std::string& name) {
    if (!valid_name(name)) return nullptr;
    const std::string path = lock_folder() + "/" + name + ".lock";
    std::lock_guard<std::mutex> lock(registry_guard());
    auto found = registry().find(path);
    if (found != registry().end()) return found->second;
    const int fd = open_lock_file(path);
    if (fd < 0) return nullptr;
    auto* mutex = new NamedMutex(name, path, fd);
    registry().emplace(path, mutex);
    return mutex;
}

NamedMutex::NamedMutex(std::string name, std::string path, int fd)
    : name_(std::move(name)), path_(std::move(path)), fd_(fd), fd_pid_(::getpid()) {}

NamedMutex::~NamedMutex() {
    if (fd_ >= 0) ::close(fd_);
}

int NamedMutex::descriptor_of_this_process() {
    std::lock_guard<std::mutex> lock(fd_guard_);
    const pid_t pid = ::getpid();
    if (fd_pid_ != pid) {
        // Inherited across fork: the description is shared with the parent, and so would be
        // its lock. Leave it to the parent and take a description of our own.
        if (fd_ >= 0) ::close(fd_);
        fd_ = open_lock_file(path_);
        fd_pid_ = pid;
    }
    return fd_;
}

void NamedMutex::lock() {
    const auto self = std::this_thread::get_id();
    if (owner_.load() == self) {
        ++depth_;
        return;
    }
    in_process_.lock();
    const int fd = descriptor_of_this_process();
    if (fd >= 0) {
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    owner_.store(self);
    depth_ = 1;
}

namespace {

// The longest pause between two tries of a timed wait: how late at most a waiter sees that the
// holder has let go.
constexpr std::chrono::milliseconds kLongestPause{20};

// Tries the exclusive lock on `fd` without blocking until it is taken or `deadline` has passed,
// pausing between tries (short pauses first, so that a lock let go soon is taken soon). The
// wait uses no thread and no descriptor of its own: a wait that gives up leaves nothing behind,
// however long the other holder keeps the lock. Whether the lock was taken; an error other than
// a busy lock counts as taken, as it does for lock().
bool lock_file_until(int fd, std::chrono::steady_clock::time_point deadline) {
    std::chrono::milliseconds pause{1};
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, kLongestPause);
    }
}

}  // namespace

bool NamedMutex::lock_within(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const auto self = std::this_thread::get_id();
    if (owner_.load() == self) {
        ++depth_;
        return true;
    }
    if (!in_process_.try_lock_until(deadline)) return false;
    const int fd = descriptor_of_this_process();
    if (fd >= 0 && !lock_file_until(fd, deadline)) {
        in_process_.unlock();
        return false;
    }
    owner_.store(self);
    depth_ = 1;
    return true;
}

bool NamedMutex::unlock() {
    if (owner_.load() != std::this_thread::get_id()) return false;
    if (--depth_ > 0) return true;
    owner_.store(std::thread::id{});
    const int fd = descriptor_of_this_process();
    if (fd >= 0) ::flock(fd, LOCK_UN);
    in_process_.unlock();
    return true;
}

}  // namespace boardlib::core
