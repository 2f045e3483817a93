// Named mutexes: shared between processes, recursive per thread, released when a process dies.

#include "boardlib/core/named_mutex.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/boardlib/taken_by_turns.h"
#include "tests/support/bounded_call.h"
#include "tests/support/child_end.h"
#include "tests/support/lock_file_holder.h"
#include "tests/support/thread_look.h"

namespace boardlib_test {
namespace {

using boardlib::core::NamedMutex;

std::string unique_name(const char* what) {
    return std::string("kelvra_test_") + what + "_" + std::to_string(::getpid());
}

// Whether another process could take the lock right now.
bool free_for_another_process(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return taken;
}

class NamedMutexTest : public ::testing::Test {
  protected:
    void TearDown() override {
        if (mutex_ != nullptr) std::remove(mutex_->path().c_str());
    }
    NamedMutex& make(const char* what) {
        mutex_ = NamedMutex::open(unique_name(what));
        EXPECT_NE(mutex_, nullptr);
        return *mutex_;
    }
    NamedMutex* mutex_ = nullptr;
};

TEST_F(NamedMutexTest, OpeningTheSameNameGivesTheSameMutex) {
    NamedMutex& mutex = make("same");
    EXPECT_EQ(NamedMutex::open(mutex.name()), &mutex);
}

TEST_F(NamedMutexTest, NamesThatAreNoFileNamesAreRefused) {
    for (const char* name : {"", "a/b", ".", ".."})
        EXPECT_EQ(NamedMutex::open(name), nullptr) << name;
}

TEST_F(NamedMutexTest, RecursiveForTheOwnerAndHeldAgainstOtherProcessesUntilTheLastRelease) {
    NamedMutex& mutex = make("recursive");
    ASSERT_TRUE(free_for_another_process(mutex.path()));
    mutex.lock();
    mutex.lock();
    EXPECT_FALSE(free_for_another_process(mutex.path()));
    EXPECT_TRUE(mutex.unlock());
    EXPECT_FALSE(free_for_another_process(mutex.path()));
    EXPECT_TRUE(mutex.unlock());
    EXPECT_TRUE(free_for_another_process(mutex.path()));
    EXPECT_FALSE(mutex.unlock());  // not held any more
}

TEST_F(NamedMutexTest, AThreadThatDoesNotHoldItCannotReleaseIt) {
    NamedMutex& mutex = make("owner");
    mutex.lock();
    bool released = true;
    std::thread other([&] { released = mutex.unlock(); });
    other.join();
    EXPECT_FALSE(released);
    EXPECT_TRUE(mutex.unlock());
}

TEST_F(NamedMutexTest, ThreadsOfOneProcessExcludeEachOther) {
    NamedMutex& mutex = make("threads");
    int inside = 0;
    std::atomic<bool> overlapped{false};
    auto work = [&] {
        for (int i = 0; i < 2000; ++i) {
            mutex.lock();
            if (++inside != 1) overlapped = true;
            --inside;
            mutex.unlock();
        }
    };
    std::thread a(work), b(work), c(work);
    a.join();
    b.join();
    c.join();
    EXPECT_FALSE(overlapped.load());
}

TEST_F(NamedMutexTest, ChildProcessThatDiesHoldingItReleasesIt) {
    NamedMutex& mutex = make("dies");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        mutex.lock();
        // A forked child takes its own lock, not the parent's.
        const bool held = !free_for_another_process(mutex.path());
        ::_exit(held ? 0 : 1);  // dies without releasing
    }
    const std::optional<int> status =
        test_support::end_child_within(child, std::chrono::milliseconds(5000));
    ASSERT_TRUE(status) << "the child did not end";
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_TRUE(free_for_another_process(mutex.path()));
    mutex.lock();
    EXPECT_TRUE(mutex.unlock());
}

// A timed wait whose holder is another process (or another thread of this one), held until
// let_go(). The try runs with a deadline: a wait that does not give up fails the test, and its
// holder then lets go so that the try ends.
class TimedWait {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kLimit{150};
    static constexpr std::chrono::milliseconds kGivesUpWithin{1000};

    TimedWait(NamedMutex& mutex, std::string holder) : mutex_(mutex), holder_(std::move(holder)) {}

    // Tries the mutex for kLimit while it is held; whether the try gave up in time with
    // nothing taken (the failures are the test's).
    bool in_vain(const std::function<void()>& let_go) {
        bool taken = false;
        const Clock::time_point began = Clock::now();
        Clock::duration waited{};
        const bool returned = test_support::returns_within(
            kGivesUpWithin,
            [&] {
                taken = mutex_.lock_within(kLimit);
                waited = Clock::now() - began;
                if (taken) mutex_.unlock();
            },
            let_go);
        EXPECT_TRUE(returned) << holder_ << ": the wait did not give up within "
                              << kGivesUpWithin.count() << " ms";
        EXPECT_FALSE(taken) << holder_ << ": taken while held";
        EXPECT_GE(waited, kLimit) << holder_;
        EXPECT_LT(waited, kGivesUpWithin) << holder_;
        return returned && !taken;
    }

  private:
    NamedMutex& mutex_;
    std::string holder_;
};

// lock_within: whoever holds the mutex (another process, another thread of this one), the wait
// ends at its limit with nothing taken; once the holder lets go it is taken at once.
TEST_F(NamedMutexTest, ATimedWaitGivesUpAtItsLimitAndTakesTheMutexOnceItIsFree) {
    NamedMutex& mutex = make("timed");
    {
        test_support::LockFileHolder other_process(mutex.path());
        ASSERT_TRUE(other_process.held());
        ASSERT_TRUE(TimedWait(mutex, "another process").in_vain([&] { other_process.release(); }));
        other_process.release();
        EXPECT_TRUE(mutex.lock_within(TimedWait::kLimit));
        EXPECT_FALSE(free_for_another_process(mutex.path()));
        EXPECT_TRUE(mutex.unlock());
    }
    {
        mutex.lock();  // a thread of this process that holds it (stuck inside an export)
        bool held = true;
        const bool in_vain = TimedWait(mutex, "another thread").in_vain([&] {
            held = false;
            mutex.unlock();
        });
        if (held) {
            EXPECT_TRUE(mutex.lock_within(TimedWait::kLimit));  // the owner again
            EXPECT_TRUE(mutex.unlock());
            EXPECT_TRUE(mutex.unlock());
        }
        ASSERT_TRUE(in_vain);
    }
    EXPECT_TRUE(free_for_another_process(mutex.path()));
}

std::size_t entries_of(const char* folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

std::size_t timers_of_this_process() {
    std::ifstream timers("/proc/self/timers");
    std::size_t n = 0;
    for (std::string line; std::getline(timers, line);) {
        if (line.rfind("ID:", 0) == 0) ++n;
    }
    return n;
}

// The signals blocked for the calling thread, and those waiting for it or the process.
std::pair<std::vector<int>, std::vector<int>> blocked_and_pending_signals() {
    sigset_t blocked, pending;
    ::pthread_sigmask(SIG_BLOCK, nullptr, &blocked);
    ::sigpending(&pending);
    std::pair<std::vector<int>, std::vector<int>> signals;
    for (int n = 1; n < NSIG; ++n) {
        if (sigismember(&blocked, n) == 1) signals.first.push_back(n);
        if (sigismember(&pending, n) == 1) signals.second.push_back(n);
    }
    return signals;
}

// Waits the caller has to give up again and again while another program keeps the lock (the
// program retries about once a second for as long as it is held) leave nothing behind: no
// thread, no descriptor, no timer, and no signal pending or blocked that was not before.
TEST_F(NamedMutexTest, TimedWaitsThatGiveUpLeaveNoThreadAndNoDescriptorBehind) {
    NamedMutex& mutex = make("given_up");
    test_support::LockFileHolder other_process(mutex.path());
    ASSERT_TRUE(other_process.held());
    const std::size_t threads = entries_of("/proc/self/task");
    const std::size_t descriptors = entries_of("/proc/self/fd");
    const std::size_t timers = timers_of_this_process();
    const auto signals = blocked_and_pending_signals();
    for (int wait = 0; wait < 20; ++wait) {
        EXPECT_FALSE(mutex.lock_within(std::chrono::milliseconds(10))) << "wait " << wait + 1;
    }
    EXPECT_EQ(entries_of("/proc/self/task"), threads);
    EXPECT_EQ(entries_of("/proc/self/fd"), descriptors);
    EXPECT_EQ(timers_of_this_process(), timers);
    EXPECT_EQ(blocked_and_pending_signals(), signals);
}

// A program that takes every realtime signal for itself keeps its handlers: a timed wait then
// tries the lock at short pauses, still gives up at its limit and takes the lock once it is
// free.
TEST_F(NamedMutexTest, ATimedWaitLeavesTheProgramsSignalsAlone) {
    NamedMutex& mutex = make("signals_taken");
    struct ProgramsHandlers {
        static void handler(int) {}
        std::vector<struct sigaction> before;
        ProgramsHandlers() {
            for (int n = SIGRTMIN; n <= SIGRTMAX; ++n) {
                struct sigaction own {
                }, old{};
                own.sa_handler = handler;
                sigemptyset(&own.sa_mask);
                ::sigaction(n, &own, &old);
                before.push_back(old);
            }
        }
        ~ProgramsHandlers() {
            for (int n = SIGRTMIN; n <= SIGRTMAX; ++n)
                ::sigaction(n, &before[n - SIGRTMIN], nullptr);
        }
        bool kept() const {
            for (int n = SIGRTMIN; n <= SIGRTMAX; ++n) {
                struct sigaction now {};
                if (::sigaction(n, nullptr, &now) != 0 || now.sa_handler != handler) return false;
            }
            return true;
        }
    } programs;
    test_support::LockFileHolder other_process(mutex.path());
    ASSERT_TRUE(other_process.held());
    ASSERT_TRUE(TimedWait(mutex, "another process").in_vain([&] { other_process.release(); }));
    other_process.release();
    EXPECT_TRUE(mutex.lock_within(TimedWait::kLimit));
    EXPECT_TRUE(mutex.unlock());
    EXPECT_TRUE(programs.kept());
}

// A program that calls the library back to back lets go of the lock and takes it again at
// once. A timed wait sleeps until the kernel wakes it at a release, as a waiter without a
// deadline does, and takes the lock as often as such a waiter within the same time; a wait that
// only looked now and then would nearly always find it held.
TEST_F(NamedMutexTest, ATimedWaitTakesALockTakenBackToBackAsOftenAsAWaiterTheKernelWakes) {
    NamedMutex& mutex = make("back_to_back");
    constexpr std::chrono::milliseconds kLimit{300};
    test_support::LockFileHolder other_process(mutex.path(), std::chrono::milliseconds(10));
    ASSERT_TRUE(other_process.held());
    const TakenByTurns taken = take_by_turns(mutex.path(), 10, kLimit, [&] {
        if (!mutex.lock_within(kLimit)) return false;
        EXPECT_TRUE(mutex.unlock());
        return true;
    });
    EXPECT_TRUE(as_often_as_the_kernel_waiter(taken));
}

// The threads of one process are handed the mutex in turn: a thread that lets go while another
// waits, and takes it again at once, as a thread calling exports back to back does, has it
// only after the waiter.
TEST_F(NamedMutexTest, AThreadThatLetsGoAndTakesItAgainAtOnceHasItOnlyAfterTheThreadThatWaits) {
    NamedMutex& mutex = make("in_turn");
    std::atomic<int> turns{0};
    std::atomic<pid_t> waiter_id{0};
    int waiters_turn = 0;
    mutex.lock();
    std::thread waiter([&] {
        waiter_id.store(::gettid());
        if (mutex.lock_within(std::chrono::seconds(5))) {
            waiters_turn = ++turns;
            mutex.unlock();
        }
    });
    const auto waiting_by = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(waiter_id.load() != 0 && test_support::waits_on_a_lock(waiter_id.load())) &&
           std::chrono::steady_clock::now() < waiting_by) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(test_support::waits_on_a_lock(waiter_id.load())) << "the waiter never waited";
    EXPECT_TRUE(mutex.unlock());
    mutex.lock();
    const int my_turn = ++turns;
    EXPECT_TRUE(mutex.unlock());
    waiter.join();
    EXPECT_EQ(waiters_turn, 1);
    EXPECT_EQ(my_turn, 2);
}

// Whether another process can take the lock within `limit` (it is let go in the background).
bool freed_within(const std::string& path, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!free_for_another_process(path)) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A child forked without exec, as a program starts a helper, shares this process's open
// descriptions: it must not keep the lock once its holder has let go, whether the holder was
// another process this one waited on, or this process itself.
TEST_F(NamedMutexTest, AChildForkedWithoutExecNeverKeepsTheLockOnceItsHolderLetsGo) {
    NamedMutex& mutex = make("forked");
    struct Case {
        const char* holder;
        std::function<void(std::function<void()>& let_go)> hold;
    };
    const Case cases[] = {
        {"another process, waited on in vain",
         [&](std::function<void()>& let_go) {
             auto other = std::make_shared<test_support::LockFileHolder>(mutex.path());
             ASSERT_TRUE(other->held());
             for (int wait = 0; wait < 3; ++wait) {
                 EXPECT_FALSE(mutex.lock_within(std::chrono::milliseconds(10)));
             }
             let_go = [other] { other->release(); };
         }},
        {"this process",
         [&](std::function<void()>& let_go) {
             mutex.lock();
             let_go = [&] { EXPECT_TRUE(mutex.unlock()); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        std::function<void()> let_go;
        c.hold(let_go);
        ASSERT_TRUE(let_go);
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Only what is safe after a fork: wait until told to end.
            ::close(go[1]);
            char ignored = 0;
            while (::read(go[0], &ignored, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(go[0]);
        let_go();
        EXPECT_TRUE(freed_within(mutex.path(), std::chrono::milliseconds(2000)))
            << "the lock is still held while the forked child lives";
        ::close(go[1]);
        EXPECT_TRUE(test_support::end_child_within(child, std::chrono::milliseconds(5000)))
            << "the forked child did not end";
    }
}

}  // namespace
}  // namespace boardlib_test
