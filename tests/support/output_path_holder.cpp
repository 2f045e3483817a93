#include "tests/support/output_path_holder.h"

#include <unistd.h>

#include <chrono>

#include "tests/support/thread_look.h"

namespace test_support {

namespace {

using namespace std::chrono_literals;

constexpr auto kHoldLimit = 5s;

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
