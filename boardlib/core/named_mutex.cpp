#include "boardlib/core/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>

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

// Waits for an exclusive lock on a description of its own of the lock file, on a thread of its
// own, until `deadline`: the locked descriptor, or -1 when the deadline came first (the thread
// then lets the lock go as soon as it has it). A blocked flock is woken by the kernel the
// moment the holder lets go, so a waiter keeps its turn among callers that come again at once.
int lock_file_by(const std::string& path, std::chrono::steady_clock::time_point deadline) {
    // Shared by the caller and the waiting thread; whichever of the two is done with it last
    // deletes it. (No shared_ptr: its type information would be exported from the library.)
    struct Wait {
        std::mutex mutex;
        std::condition_variable done;
        bool locked = false;
        bool abandoned = false;
        int users = 2;
        // Whether the calling side was the last user.
        bool leave() {
            std::lock_guard<std::mutex> lock(mutex);
            return --users == 0;
        }
    };
    const int fd = open_lock_file(path);
    if (fd < 0) return -1;
    auto* wait = new Wait();
    try {
        std::thread([wait, fd] {
            while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
            }
            {
                std::lock_guard<std::mutex> lock(wait->mutex);
                if (wait->abandoned) {
                    ::close(fd);  // lets the lock go
                } else {
                    wait->locked = true;
                    wait->done.notify_all();
                }
            }
            if (wait->leave()) delete wait;
        }).detach();
    } catch (...) {
        delete wait;
        ::close(fd);
        return -1;
    }
    bool locked = false;
    {
        std::unique_lock<std::mutex> lock(wait->mutex);
        locked = wait->done.wait_until(lock, deadline, [&] { return wait->locked; });
        if (!locked) wait->abandoned = true;
    }
    if (wait->leave()) delete wait;
    return locked ? fd : -1;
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
    int busy = 0;
    while (fd >= 0 && (busy = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (fd >= 0 && busy != 0 && errno == EWOULDBLOCK) {
        // Another process holds it: wait on a description of our own, and keep that one.
        const int locked = lock_file_by(path_, deadline);
        if (locked < 0) {
            in_process_.unlock();
            return false;
        }
        std::lock_guard<std::mutex> guard(fd_guard_);
        ::close(fd_);
        fd_ = locked;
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
