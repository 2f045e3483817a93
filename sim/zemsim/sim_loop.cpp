#include "sim/zemsim/sim_loop.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

namespace sim {

namespace {

// Answers pile up when no program has the slave open; beyond this the oldest are dropped, as a
// line with nobody listening would lose them.
constexpr std::size_t kMaxPendingOutput = 64 * 1024;

std::int64_t steady_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

SimLoop::SimLoop(TestSet& test_set)
    : test_set_(test_set),
      ports_{Port{zlink::Board::Wave, {}, {}, {}, {}}, Port{zlink::Board::Volt, {}, {}, {}, {}},
             Port{zlink::Board::Cur, {}, {}, {}, {}}},
      start_ns_(steady_ns()) {
    if (::pipe2(stop_pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        error_ = std::string("pipe: ") + std::strerror(errno);
        return;
    }
    for (Port& port : ports_) {
        std::string why;
        port.pty = PtyPort::open(why);
        if (!port.pty.is_open()) {
            error_ = why;
            return;
        }
        test_set_.attach(port.board, &port.outbox);
    }
}

SimLoop::~SimLoop() {
    for (Port& port : ports_) test_set_.attach(port.board, nullptr);
    for (int fd : stop_pipe_) {
        if (fd >= 0) ::close(fd);
    }
}

const std::string& SimLoop::slave_path(zlink::Board board) const {
    for (const Port& port : ports_) {
        if (port.board == board) return port.pty.slave_path();
    }
    return ports_[0].pty.slave_path();
}

std::string SimLoop::port_lines(const char* separator) const {
    std::string text;
    for (const Port& port : ports_) {
        text += "COM" + std::to_string(zlink::com_number(port.board)) + separator +
                port.pty.slave_path() + "\n";
    }
    return text;
}

std::string SimLoop::listing() const {
    return port_lines(" ");
}

std::string SimLoop::conf_fragment() const {
    return port_lines(" = ");
}

void SimLoop::request_stop() {
    if (stop_pipe_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(stop_pipe_[1], &byte, 1);
    }
}

std::int64_t SimLoop::now_ms() const {
    return (steady_ns() - start_ns_) / 1'000'000;
}

int SimLoop::run() {
    if (!ok()) return 1;
    for (;;) {
        const std::int64_t now = now_ms();
        std::int64_t timeout = -1;
        for (Port& port : ports_) {
            port.outbox.take_due(now, port.out);
            if (port.out.size() > kMaxPendingOutput) {
                port.out.erase(port.out.begin(),
                               port.out.end() - static_cast<std::ptrdiff_t>(kMaxPendingOutput));
            }
            write_port(port);
            if (const auto due = port.outbox.next_due()) {
                const std::int64_t wait = std::max<std::int64_t>(*due - now, 0);
                timeout = timeout < 0 ? wait : std::min(timeout, wait);
            }
        }

        pollfd fds[4];
        fds[0] = {stop_pipe_[0], POLLIN, 0};
        for (std::size_t i = 0; i < ports_.size(); ++i) {
            const short events = POLLIN | (ports_[i].out.empty() ? 0 : POLLOUT);
            fds[i + 1] = {ports_[i].pty.master_fd(), events, 0};
        }
        const int rc = ::poll(fds, 4, static_cast<int>(std::min<std::int64_t>(timeout, INT_MAX)));
        if (rc < 0) {
            if (errno == EINTR) continue;
            return 1;
        }
        if (fds[0].revents != 0) return 0;
        for (std::size_t i = 0; i < ports_.size(); ++i) {
            const short revents = fds[i + 1].revents;
            if (revents & POLLIN) {
                read_port(ports_[i]);
            } else if (revents & (POLLERR | POLLHUP | POLLNVAL)) {
                // The slave is held open, so this is a broken pty; polling it again would spin.
                return 1;
            }
        }
    }
}

void SimLoop::read_port(Port& port) {
    std::uint8_t buffer[256];
    const ssize_t n = ::read(port.pty.master_fd(), buffer, sizeof buffer);
    if (n <= 0) return;
    const std::int64_t now = now_ms();
    // A board may answer on another board's line (the boards' internal line): every outbox
    // counts from now.
    for (Port& any : ports_) any.outbox.set_now(now);
    port.reader.feed(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)),
                     [&](float word) { test_set_.deliver(port.board, word, now); });
    // Answers due at once go out in this round.
    port.outbox.take_due(now, port.out);
    write_port(port);
}

void SimLoop::write_port(Port& port) {
    if (port.out.empty()) return;
    const ssize_t n = ::write(port.pty.master_fd(), port.out.data(), port.out.size());
    if (n > 0) port.out.erase(port.out.begin(), port.out.begin() + n);
}

}  // namespace sim
