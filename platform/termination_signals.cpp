#include "platform/termination_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <memory>
#include <mutex>
#include <optional>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int event_fds[2] = {-1, -1};  // the first signal, for the event loop
int watch_fds[2] = {-1, -1};  // the first signal (its number) or the disarm (0), for the watchdog
std::atomic<bool> one_came{false};
struct sigaction previous[3];

extern "C" void on_termination_signal(int signal_number) {
    // A repeat changes nothing: the orderly end runs, and the watchdog guards it.
    if (one_came.exchange(true)) return;
    const int saved = errno;
    const char byte = static_cast<char>(signal_number);
    [[maybe_unused]] ssize_t n = ::write(event_fds[1], &byte, 1);
    n = ::write(watch_fds[1], &byte, 1);
    errno = saved;
}

bool make_pipe(int (&fds)[2]) {
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) return true;
    fds[0] = fds[1] = -1;
    return false;
}

void close_pipe(int (&fds)[2]) {
    for (int& fd : fds) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

// Waits until `fd` is readable or `limit` has passed (none: no limit); whether it is readable.
bool readable_within(int fd, std::optional<std::chrono::milliseconds> limit) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + limit.value_or(std::chrono::milliseconds::zero());
    for (;;) {
        int timeout = -1;
        if (limit) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            timeout = static_cast<int>(std::max<decltype(left)>(left, 0));
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeout);
        if (ready > 0) return true;
        if (ready == 0 && Clock::now() >= deadline) return false;
        if (ready < 0 && errno != EINTR) return false;
    }
}

// The first byte on the watchdog's pipe: a signal's number, or 0 (disarmed, or the pipe failed).
int next_watch_byte() {
    for (;;) {
        if (!readable_within(watch_fds[0], std::nullopt)) return 0;
        char byte = 0;
        const ssize_t n = ::read(watch_fds[0], &byte, 1);
        if (n == 1) return byte;
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) return 0;
    }
}

// Runs `last_word` on a thread of its own and waits for it at most kLastWordLimit. A word that
// has not returned by then is left running: the process is about to end.
void say_last_word(const std::function<void()>& last_word) {
    struct Said {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
    };
    auto said = std::make_shared<Said>();
    std::thread speaker([said, last_word] {
        try {
            last_word();
        } catch (...) {
        }
        std::lock_guard lock(said->mutex);
        said->finished = true;
        said->done.notify_all();
    });
    std::unique_lock lock(said->mutex);
    if (said->done.wait_for(lock, kLastWordLimit, [&] { return said->finished; })) {
        lock.unlock();
        speaker.join();
    } else {
        speaker.detach();
    }
}

}  // namespace

void TerminationSignals::end_by_signal(int signal_number) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal_number, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal_number);
    ::_exit(128 + signal_number);  // not reached: the default action ends the process
}

TerminationSignals::TerminationSignals(std::function<void()> last_word,
                                       std::chrono::milliseconds grace, EndProcess end)
    : last_word_(std::move(last_word)), grace_(grace), end_(std::move(end)) {
    if (!make_pipe(event_fds)) return;
    if (!make_pipe(watch_fds)) {
        close_pipe(event_fds);
        return;
    }
    one_came = false;
    // The watchdog takes no signal: they all go to the program's threads, whose handler only
    // writes to the pipes.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    watchdog_ = std::thread([this] { watch(); });
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);

    struct sigaction action {};
    action.sa_handler = on_termination_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &action, &previous[i]);
    installed_ = true;
}

TerminationSignals::~TerminationSignals() {
    if (!installed_) return;
    disarm();
    close_pipe(event_fds);
    close_pipe(watch_fds);
    one_came = false;
}

int TerminationSignals::fd() const {
    return installed_ ? event_fds[0] : -1;
}

int TerminationSignals::take() {
    if (!installed_) return 0;
    int last = 0;
    char bytes[16];
    ssize_t n;
    while ((n = ::read(event_fds[0], bytes, sizeof bytes)) > 0) last = bytes[n - 1];
    return last;
}

void TerminationSignals::disarm() {
    if (!watchdog_.joinable()) return;
    const char disarmed = 0;
    [[maybe_unused]] const ssize_t n = ::write(watch_fds[1], &disarmed, 1);
    watchdog_.join();
    // Nothing is left to guard: from now on a signal acts as it did before (by default it ends
    // the process at once, however long the rest of the way out takes).
    for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &previous[i], nullptr);
}

void TerminationSignals::watch() {
    const int first = next_watch_byte();
    if (first <= 0) return;                             // disarmed before any signal came
    if (readable_within(watch_fds[0], grace_)) return;  // disarmed in time
    force_end(first);
}

void TerminationSignals::force_end(int signal_number) {
    // From here on a further signal ends the process at once, whatever the last word waits on.
    struct sigaction by_default {};
    by_default.sa_handler = SIG_DFL;
    sigemptyset(&by_default.sa_mask);
    for (const int s : kSignals) ::sigaction(s, &by_default, nullptr);
    // The idle output word first; nothing it raises, and no wait inside it, may keep the
    // process alive.
    if (last_word_) say_last_word(last_word_);
    end_(signal_number);
}

}  // namespace platform
