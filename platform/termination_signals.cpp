#include "platform/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int pipe_fds[2] = {-1, -1};
std::atomic<bool> one_came{false};
struct sigaction previous[3];

void end_at_once(int signal_number) {
    // The default action of every one of the three signals ends the process.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (int s : kSignals) ::sigaction(s, &fallback, nullptr);
    ::raise(signal_number);
}

extern "C" void on_termination_signal(int signal_number) {
    if (one_came.exchange(true)) {
        end_at_once(signal_number);
        return;
    }
    const int saved = errno;
    const char byte = static_cast<char>(signal_number);
    [[maybe_unused]] const ssize_t n = ::write(pipe_fds[1], &byte, 1);
    errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals() {
    if (::pipe2(pipe_fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipe_fds[0] = pipe_fds[1] = -1;
        return;
    }
    one_came = false;
    struct sigaction action {};
    action.sa_handler = on_termination_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &action, &previous[i]);
    installed_ = true;
}

TerminationSignals::~TerminationSignals() {
    if (!installed_) return;
    for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &previous[i], nullptr);
    for (int& fd : pipe_fds) {
        ::close(fd);
        fd = -1;
    }
    one_came = false;
}

int TerminationSignals::fd() const {
    return installed_ ? pipe_fds[0] : -1;
}

int TerminationSignals::take() {
    if (!installed_) return 0;
    int last = 0;
    char bytes[16];
    ssize_t n;
    while ((n = ::read(pipe_fds[0], bytes, sizeof bytes)) > 0) last = bytes[n - 1];
    return last;
}

}  // namespace platform
