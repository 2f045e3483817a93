#include "tests/support/output_path_holder.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace test_support {

namespace {

using namespace std::chrono_literals;

constexpr auto kHoldLimit = 5s;

// What /proc shows of a thread of this process: asleep in a call, which call, and how often it
// has given up the processor. Read with no allocation, so that the reading thread never
// contends with the one it reads for the allocator's locks.
struct ThreadLook {
    bool asleep = false;
    long call = -1;
    long switches = -1;
    bool operator==(const ThreadLook&) const = default;
};

std::optional<std::size_t> read_proc(pid_t thread, const char* file, char* text, std::size_t size) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%d/%s", static_cast<int>(thread), file);
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const ssize_t got = ::read(fd, text, size - 1);
    ::close(fd);
    if (got <= 0) return std::nullopt;
    text[got] = '\0';
    return static_cast<std::size_t>(got);
}

long field_after(const char* text, const char* name) {
    const char* at = std::strstr(text, name);
    return at ? std::strtol(at + std::strlen(name), nullptr, 10) : -1;
}

ThreadLook look_at(pid_t thread) {
    ThreadLook look;
    char text[2048];
    if (read_proc(thread, "status", text, sizeof text)) {
        if (const char* state = std::strstr(text, "State:")) {
            state += std::strlen("State:");
            while (*state == ' ' || *state == '\t') ++state;
            look.asleep = *state == 'S';
        }
        const long voluntary = field_after(text, "\nvoluntary_ctxt_switches:");
        const long forced = field_after(text, "\nnonvoluntary_ctxt_switches:");
        if (voluntary >= 0 && forced >= 0) look.switches = voluntary + forced;
    }
    if (read_proc(thread, "syscall", text, sizeof text)) look.call = std::strtol(text, nullptr, 10);
    return look;
}

// The thread waits on a lock: asleep in the kernel's wait on a futex, and still so, not woken
// meanwhile, a moment later.
bool waits_on_a_lock(pid_t thread) {
    const ThreadLook first = look_at(thread);
    if (!first.asleep || first.call != SYS_futex) return false;
    for (int i = 0; i < 100; ++i) std::this_thread::yield();
    return look_at(thread) == first;
}

template <typename Condition>
bool within(std::chrono::steady_clock::time_point deadline, Condition condition) {
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

// The other writer's board library: its level write holds whatever its caller holds until
// `hold` returns.
class HoldingBoard : public platform::BoardLibrary {
  public:
    explicit HoldingBoard(std::function<void()> hold) : hold_(std::move(hold)) {}
    platform::EApiStatus lib_initialize() override { return platform::kEApiSuccess; }
    platform::EApiStatus gpio_set_direction(std::uint32_t, std::uint32_t, std::uint32_t) override {
        return platform::kEApiSuccess;
    }
    platform::EApiStatus gpio_set_level(std::uint32_t, std::uint32_t, std::uint32_t) override {
        hold_();
        return platform::kEApiSuccess;
    }
    platform::EApiStatus lib_uninitialize() override { return platform::kEApiSuccess; }

  private:
    std::function<void()> hold_;
};

}  // namespace

OutputPathHolder::OutputPathHolder(Write write, std::function<void()> while_waited_for) {
    const pid_t watched = ::gettid();
    const auto deadline = std::chrono::steady_clock::now() + kHoldLimit;
    writer_ = std::thread(
        [this, watched, deadline, write = std::move(write), action = std::move(while_waited_for)] {
            HoldingBoard board([&] {
                held_ = true;
                if (!within(deadline, [&] { return watched_goes_on_.load(); })) return;
                // Once the holder is let go, a wait of the watched thread is its wait for the
                // holder's end, not for the path.
                if (!within(deadline, [&] { return let_go_ || waits_on_a_lock(watched); })) return;
                if (let_go_) return;
                action();
            });
            write(board);
            ended_ = true;
        });
    // The watched thread spins rather than sleeps until the path is held, and then goes on:
    // from here on, a wait of its own is the wait for the path.
    (void)within(deadline, [&] { return held_.load() || ended_.load(); });
    watched_goes_on_ = true;
}

OutputPathHolder::~OutputPathHolder() {
    let_go_ = true;
    if (writer_.joinable()) writer_.join();
}

}  // namespace test_support
