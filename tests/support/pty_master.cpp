#include "tests/support/pty_master.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>

namespace test_support {

PtyMaster::PtyMaster() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    const char* name = ::ptsname(master_);
    if (name != nullptr) slave_path_ = name;
}

PtyMaster::~PtyMaster() {
    close();
}

void PtyMaster::close() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
}

bool PtyMaster::write(std::span<const std::uint8_t> bytes) const {
    return ::write(master_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
}

void PtyMaster::write_some(std::span<const std::uint8_t> bytes) const {
    [[maybe_unused]] const ssize_t n = ::write(master_, bytes.data(), bytes.size());
}

bool PtyMaster::write_all(std::span<const std::uint8_t> bytes, int timeout_ms) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
        if (!wait_for(POLLOUT, timeout_ms)) return false;
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += static_cast<std::size_t>(n);
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;  // the line is gone
    }
    return true;
}

PtyMaster::Bytes PtyMaster::read_available() const {
    Bytes out;
    std::array<std::uint8_t, 4096> buffer{};
    for (;;) {
        const ssize_t n = ::read(master_, buffer.data(), buffer.size());
        if (n <= 0) break;
        out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    }
    return out;
}

PtyMaster::Bytes PtyMaster::read_until(std::size_t count, int timeout_ms) const {
    Bytes out;
    std::array<std::uint8_t, 4096> buffer{};
    while (out.size() < count && wait_for(POLLIN, timeout_ms)) {
        const ssize_t n = ::read(master_, buffer.data(), buffer.size());
        if (n <= 0) break;
        out.insert(out.end(), buffer.begin(), buffer.begin() + n);
    }
    return out;
}

bool PtyMaster::wait_until_taken(int timeout_ms) const {
    return wait_on_slave(timeout_ms, [](int look) {
        // What the master wrote reaches the slave's input queue through a work queue; a poll
        // that finds the queue empty first lets that work finish, so an empty queue after it
        // means the reader has read what the work had to push.
        pollfd p{look, POLLIN, 0};
        const bool readable = ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
        int waiting = 0;
        return !readable && ::ioctl(look, FIONREAD, &waiting) == 0 && waiting == 0;
    });
}

bool PtyMaster::wait_until_held(std::size_t count, int timeout_ms) const {
    return wait_on_slave(timeout_ms, [count](int look) {
        int waiting = 0;
        return ::ioctl(look, FIONREAD, &waiting) == 0 && waiting >= 0 &&
               static_cast<std::size_t>(waiting) >= count;
    });
}

bool PtyMaster::wait_on_slave(int timeout_ms, const std::function<bool(int look)>& done) const {
    const int look = ::open(slave_path_.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (look < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    bool reached = false;
    for (;;) {
        if (done(look)) {
            reached = true;
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::yield();
    }
    ::close(look);
    return reached;
}

bool PtyMaster::wait_for(short events, int timeout_ms) const {
    pollfd p{master_, events, 0};
    return ::poll(&p, 1, timeout_ms) == 1 && (p.revents & events) != 0;
}

}  // namespace test_support
