// The first termination signal becomes an event on the pipe; a repeat is ignored while the
// program's orderly end runs, and only a watchdog ends the process when that end has not
// completed within the grace time, with the program's last word (the idle output word) first.
// Signals that may end the process are raised in a child process, so that the test program
// itself is never at risk; the forced end's time and action are replaced where the test program
// raises them itself.

#include "platform/termination_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_end.h"

namespace {

using namespace std::chrono_literals;

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// How long a child may take to end: every child here ends well within it unless the end it
// tests hangs, which then fails the test instead of holding it until ctest's timeout.
constexpr auto kChildEndsWithin = 10s;

// Runs `body` in a child process; its wait status (a child that does not end in time is killed:
// a failure).
template <class Body>
int in_child(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    if (const std::optional<int> status = test_support::end_child_within(pid, kChildEndsWithin)) {
        return *status;
    }
    ADD_FAILURE() << "the child did not end within " << kChildEndsWithin.count() << " s: killed";
    return W_EXITCODE(0, SIGKILL);
}

bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

std::string describe(int status) {
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

TEST(TerminationSignals, TheFirstSignalIsAnEventARepeatIsIgnored) {
    for (int first : kSignals) {
        for (int second : kSignals) {
            const int status = in_child([&] {
                platform::TerminationSignals signals;
                if (!signals.installed() || readable(signals.fd())) ::_exit(10);
                ::raise(first);
                if (!readable(signals.fd())) ::_exit(11);  // it came as an event, not a death
                if (signals.take() != first || readable(signals.fd())) ::_exit(12);
                ::raise(second);  // the orderly end runs: the repeat neither ends nor repeats it
                if (readable(signals.fd())) ::_exit(13);
                ::_exit(0);  // before the grace time: the program ends as it wants to
            });
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << first << " then " << second << ": " << describe(status);
        }
    }
}

// What the forced end did, in order, as its seam reports it to the test.
class ForcedEndRecord {
  public:
    std::function<void()> last_word(bool fails = false) {
        return [this, fails] {
            add("idle output word");
            if (fails) throw std::runtime_error("the output path failed");
        };
    }
    platform::TerminationSignals::EndProcess end() {
        return [this](int signal_number) { add("end by " + std::to_string(signal_number)); };
    }
    // Waits until the end came (or a generous limit passed); what was done.
    std::vector<std::string> after_the_end() {
        std::unique_lock lock(mutex_);
        ended_.wait_for(lock, 10s,
                        [&] { return !done_.empty() && done_.back().starts_with("end"); });
        return done_;
    }
    std::vector<std::string> so_far() {
        std::lock_guard lock(mutex_);
        return done_;
    }

  private:
    void add(std::string what) {
        std::lock_guard lock(mutex_);
        done_.push_back(std::move(what));
        ended_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable ended_;
    std::vector<std::string> done_;
};

TEST(TerminationSignals, AfterTheGraceTimeTheEndIsForcedWithTheIdleOutputWordFirst) {
    // In a child: should the forced end ever take the signals' default action again, the
    // child dies and the test fails, while the test program goes on.
    for (const bool last_word_fails : {false, true}) {
        const int status = in_child([&] {
            ForcedEndRecord record;
            platform::TerminationSignals signals(record.last_word(last_word_fails), 0ms,
                                                 record.end());
            if (!signals.installed()) ::_exit(40);
            ::raise(SIGINT);
            ::raise(SIGTERM);
            // The first signal's status, and the end even when the last word fails.
            const bool right =
                record.after_the_end() ==
                std::vector<std::string>{"idle output word", "end by " + std::to_string(SIGINT)};
            ::_exit(right ? 0 : 41);
        });
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << (last_word_fails ? "a failing last word: " : "") << describe(status);
    }
}

TEST(TerminationSignals, AnOrderlyEndWithinTheGraceTimeIsNeverForced) {
    ForcedEndRecord record;
    {
        platform::TerminationSignals signals(record.last_word(), 1h, record.end());
        ASSERT_TRUE(signals.installed());
        ::raise(SIGTERM);
        ::raise(SIGTERM);
        EXPECT_EQ(signals.take(), SIGTERM);
        signals.disarm();  // the orderly end completed
    }
    {
        // The program ended by itself: no signal came before the end.
        platform::TerminationSignals signals(record.last_word(), 0ms, record.end());
        signals.disarm();
    }
    EXPECT_EQ(record.so_far(), std::vector<std::string>{});
}

TEST(TerminationSignals, TheForcedEndEndsTheProcessWithTheFirstSignalsStatus) {
    for (int first : kSignals) {
        int words[2];
        ASSERT_EQ(::pipe(words), 0);
        const int status = in_child([&] {
            ::close(words[0]);
            platform::TerminationSignals signals(
                [&] {
                    const char idle = 'I';
                    [[maybe_unused]] const ssize_t n = ::write(words[1], &idle, 1);
                },
                0ms);
            ::raise(first);
            ::raise(first == SIGTERM ? SIGINT : SIGTERM);
            for (;;) ::pause();  // the program's thread is stuck: only the watchdog ends it
        });
        ::close(words[1]);
        char said = 0;
        EXPECT_EQ(::read(words[0], &said, 1), 1);
        ::close(words[0]);
        EXPECT_EQ(said, 'I') << "no idle output word before the forced end";
        ASSERT_TRUE(WIFSIGNALED(status)) << first << ": " << describe(status);
        EXPECT_EQ(WTERMSIG(status), first);
    }
}

// The orderly end hangs (the program's thread stuck inside the board library, holding its
// lock), and the last word hangs as well (it waits on that lock): the forced end still ends
// the process, within the grace time and the last word's limit; and a further signal that
// comes once the grace time has passed ends it at once.
class HangingEnd : public ::testing::Test {
  protected:
    static constexpr auto kGrace = 100ms;
    using Clock = std::chrono::steady_clock;

    // Starts the child: the first signal at once, then a last word that tells the test it has
    // begun and never returns. The child's thread hangs.
    void start() {
        ASSERT_EQ(::pipe(said_), 0);
        child_ = ::fork();
        ASSERT_GE(child_, 0);
        if (child_ == 0) {
            ::close(said_[0]);
            platform::TerminationSignals signals(
                [this] {
                    const char begun = 'I';
                    [[maybe_unused]] const ssize_t n = ::write(said_[1], &begun, 1);
                    for (;;) ::pause();
                },
                kGrace);
            ::raise(SIGTERM);
            for (;;) ::pause();
        }
        ::close(said_[1]);
        signalled_ = Clock::now();
    }
    void TearDown() override {
        if (said_[0] >= 0) ::close(said_[0]);
        if (child_ > 0) test_support::end_child_within(child_, 0ms);
    }

    // Waits (at most the child's whole allowance) for the last word to begin; whether it did.
    bool last_word_begun() {
        char begun = 0;
        const bool read = test_support::readable_within(said_[0], kChildEndsWithin) &&
                          ::read(said_[0], &begun, 1) == 1 && begun == 'I';
        ::close(said_[0]);
        said_[0] = -1;
        return read;
    }
    // The child's end: its status and how long after `since` it came; nothing when it had not
    // ended within kChildEndsWithin (it is killed then).
    std::optional<std::pair<int, Clock::duration>> end(Clock::time_point since) {
        const std::optional<int> status = test_support::end_child_within(child_, kChildEndsWithin);
        child_ = -1;
        if (!status) return std::nullopt;
        return std::pair{*status, Clock::now() - since};
    }

    pid_t child_ = -1;
    int said_[2] = {-1, -1};
    Clock::time_point signalled_;
};

TEST_F(HangingEnd, TheProcessEndsWithinTheGraceTimeAndTheLastWordsLimit) {
    start();
    ASSERT_TRUE(last_word_begun());
    const auto ended = end(signalled_);
    ASSERT_TRUE(ended) << "the process still ran " << kChildEndsWithin.count()
                       << " s after the signal: killed";
    const auto [status, after] = *ended;
    ASSERT_TRUE(WIFSIGNALED(status)) << describe(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_LT(after, kGrace + platform::kLastWordLimit + 500ms)
        << std::chrono::duration_cast<std::chrono::milliseconds>(after).count() << " ms";
}

TEST_F(HangingEnd, ARepeatedSignalAfterTheGraceTimeEndsTheProcessAtOnce) {
    start();
    ASSERT_TRUE(last_word_begun());  // the grace time has passed, the last word hangs
    const Clock::time_point repeated = Clock::now();
    ::kill(child_, SIGINT);
    const auto ended = end(repeated);
    ASSERT_TRUE(ended) << "the process still ran " << kChildEndsWithin.count()
                       << " s after the repeat: killed";
    const auto [status, after] = *ended;
    // Ended by the repeat itself (the forced end would give the first signal's status).
    ASSERT_TRUE(WIFSIGNALED(status)) << describe(status);
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_LT(after, platform::kLastWordLimit / 2)
        << std::chrono::duration_cast<std::chrono::milliseconds>(after).count() << " ms";
}

TEST(TerminationSignals, WhatWasThereBeforeComesBackAfterwards) {
    const int status = in_child([] {
        { platform::TerminationSignals signals; }
        ::signal(SIGHUP, SIG_IGN);
        {
            platform::TerminationSignals signals;
            ::raise(SIGHUP);
            if (signals.take() != SIGHUP) ::_exit(20);
        }
        ::raise(SIGHUP);  // ignored again, as before
        ::_exit(0);
    });
    ASSERT_TRUE(WIFEXITED(status)) << describe(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(TerminationSignals, OnceTheOrderlyEndHasCompletedARepeatActsAsBefore) {
    // The output is idle and released by then: the rest of the way out needs no guard, and a
    // repeat ends the process at once, as the signal's default action does.
    const int status = in_child([] {
        platform::TerminationSignals signals;
        ::raise(SIGINT);
        if (signals.take() != SIGINT) ::_exit(30);
        signals.disarm();
        ::raise(SIGINT);
        ::_exit(31);  // never reached
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << describe(status);
    EXPECT_EQ(WTERMSIG(status), SIGINT);
}

}  // namespace
