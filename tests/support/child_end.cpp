#include "tests/support/child_end.h"

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace test_support {

bool readable_within(int fd, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd look{fd, POLLIN, 0};
        const int ready = ::poll(&look, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready == 1) return true;
        if (ready == 0 || errno != EINTR) return false;
    }
}

std::optional<int> wait_child_end(pid_t pid, std::chrono::milliseconds limit) {
    if (pid <= 0) return std::nullopt;
    // A descriptor that becomes readable when the child ends (also when it has already ended).
    const int end_fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (end_fd < 0) return std::nullopt;
    const bool ended = readable_within(end_fd, limit);
    ::close(end_fd);
    if (!ended) return std::nullopt;
    int status = 0;
    pid_t collected = -1;
    while ((collected = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (collected != pid) return std::nullopt;
    return status;
}

std::optional<int> end_child_within(pid_t pid, std::chrono::milliseconds limit) {
    if (const std::optional<int> status = wait_child_end(pid, limit)) return status;
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    return std::nullopt;
}

}  // namespace test_support
