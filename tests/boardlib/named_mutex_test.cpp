// Named mutexes: shared between processes, recursive per thread, released when a process dies.

#include "boardlib/core/named_mutex.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "tests/support/lock_file_holder.h"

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
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(free_for_another_process(mutex.path()));
    mutex.lock();
    EXPECT_TRUE(mutex.unlock());
}

// lock_within: whoever holds the mutex (another process, another thread of this one), the wait
// ends at its limit with nothing taken; once the holder lets go it is taken at once.
TEST_F(NamedMutexTest, ATimedWaitGivesUpAtItsLimitAndTakesTheMutexOnceItIsFree) {
    using Clock = std::chrono::steady_clock;
    NamedMutex& mutex = make("timed");
    const auto waited_in_vain = [&](const char* holder) {
        const Clock::time_point began = Clock::now();
        EXPECT_FALSE(mutex.lock_within(std::chrono::milliseconds(150))) << holder;
        const auto waited = Clock::now() - began;
        EXPECT_GE(waited, std::chrono::milliseconds(150)) << holder;
        EXPECT_LT(waited, std::chrono::milliseconds(1000)) << holder;
        EXPECT_FALSE(mutex.unlock()) << holder << ": nothing was taken";
    };
    {
        test_support::LockFileHolder other_process(mutex.path());
        ASSERT_TRUE(other_process.held());
        waited_in_vain("another process");
        other_process.release();
        EXPECT_TRUE(mutex.lock_within(std::chrono::milliseconds(150)));
        EXPECT_FALSE(free_for_another_process(mutex.path()));
        EXPECT_TRUE(mutex.unlock());
    }
    {
        mutex.lock();  // a thread of this process that holds it (stuck inside an export)
        std::thread other([&] { waited_in_vain("another thread"); });
        other.join();
        EXPECT_TRUE(mutex.lock_within(std::chrono::milliseconds(150)));  // the owner again
        EXPECT_TRUE(mutex.unlock());
        EXPECT_TRUE(mutex.unlock());
    }
    EXPECT_TRUE(free_for_another_process(mutex.path()));
}

}  // namespace
}  // namespace boardlib_test
