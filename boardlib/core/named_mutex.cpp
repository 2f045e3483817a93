#include "boardlib/core/named_mutex.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>

#include "boardlib/core/lock_file_wait.h"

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
    static std::once_flag fork_handlers;
    std::call_once(fork_handlers, [] {
        ::pthread_atfork(&NamedMutex::before_fork, &NamedMutex::after_fork_in_parent,
                         &NamedMutex::after_fork_in_child);
    });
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

bool NamedMutex::lock_within(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    const auto self = std::this_thread::get_id();
    if (owner_.load() == self) {
        ++depth_;
        return true;
    }
    if (!in_process_.lock_until(deadline)) return false;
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

// Every mutex's guards are held across the fork by the forking thread, so that the child finds
// none of them half-changed; the registry's first, as open() takes it before any of the others.
void NamedMutex::before_fork() {
    registry_guard().lock();
    for (auto& [path, mutex] : registry()) {
        mutex->in_process_.before_fork();
        mutex->fd_guard_.lock();
    }
}

void NamedMutex::after_fork_in_parent() {
    for (auto& [path, mutex] : registry()) {
        mutex->fd_guard_.unlock();
        mutex->in_process_.after_fork_in_parent();
    }
    registry_guard().unlock();
}

// The threads that held a mutex or waited for it live on in the parent only: in the child every
// mutex is free. Its lock file description is the parent's, and is replaced at the child's first
// lock (descriptor_of_this_process).
void NamedMutex::after_fork_in_child() {
    for (auto& [path, mutex] : registry()) {
        mutex->owner_.store(std::thread::id{});
        mutex->depth_ = 0;
        mutex->fd_guard_.unlock();
        mutex->in_process_.after_fork_in_child();
    }
    registry_guard().unlock();
}

}  // namespace boardlib::core
