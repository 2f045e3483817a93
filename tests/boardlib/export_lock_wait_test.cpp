// The export mutex is shared by every process on the machine. An export never waits on it for
// ever: while another process holds it, or a thread of this process stuck inside an export,
// the export gives up after kExportMutexWait, changes nothing on the board and answers its
// failure status; once the mutex is free the same call goes through. Beside another program
// that calls the library back to back, a bounded export has the mutex at one of its releases;
// and a child forked while an export runs has it free among its own threads.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "boardlib/core/export_frame.h"
#include "boardlib/core/library_state.h"
#include "boardlib/core/status.h"
#include "tests/boardlib/simulated_board.h"
#include "tests/boardlib/taken_by_turns.h"
#include "tests/support/bounded_call.h"
#include "tests/support/child_end.h"
#include "tests/support/helper_child.h"
#include "tests/support/lock_file_holder.h"

namespace boardlib_test {
namespace {

using namespace boardlib::core;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kBank = 0x10000;
constexpr const char* kIndexPortBoard = "kind=16,fw=10.00.00.00";

// Holds the export mutex until release(): another process, or a thread of this process that
// sits inside an export.
class MutexHolder {
  public:
    virtual ~MutexHolder() = default;
    virtual bool held() const = 0;
    virtual void release() = 0;
};

class OtherProcess : public MutexHolder {
  public:
    explicit OtherProcess(const std::string& lock_file) : holder_(lock_file) {}
    bool held() const override { return holder_.held(); }
    void release() override { holder_.release(); }

  private:
    test_support::LockFileHolder holder_;
};

class StuckThread : public MutexHolder {
  public:
    StuckThread() {
        thread_ = std::thread([this] {
            NamedMutex* mutex = export_mutex();
            if (mutex != nullptr) mutex->lock();
            std::unique_lock lock(m_);
            held_ = mutex != nullptr;
            ready_ = true;
            changed_.notify_all();
            changed_.wait(lock, [&] { return released_; });
            if (mutex != nullptr) mutex->unlock();
        });
        std::unique_lock lock(m_);
        changed_.wait(lock, [&] { return ready_; });
    }
    ~StuckThread() override { release(); }
    bool held() const override { return held_; }
    void release() override {
        {
            std::lock_guard lock(m_);
            released_ = true;
            changed_.notify_all();
        }
        if (thread_.joinable()) thread_.join();
    }

  private:
    std::mutex m_;
    std::condition_variable changed_;
    bool ready_ = false;
    bool held_ = false;
    bool released_ = false;
    std::thread thread_;
};

enum class HeldBy { OtherProcess, ThreadInsideAnExport };

class ExportLockWait : public SimulatedBoard, public ::testing::WithParamInterface<HeldBy> {
  protected:
    std::unique_ptr<MutexHolder> hold() {
        if (GetParam() == HeldBy::OtherProcess) {
            return std::make_unique<OtherProcess>(locks.lock_file(TAVI_MUTEX_EC));
        }
        return std::make_unique<StuckThread>();
    }
    // Runs `call` while `holder` holds the mutex and checks that it gave up after the wait, not
    // much later. A call that does not give up fails the test instead of hanging it: the holder
    // then lets go, so that the call ends.
    template <class Call>
    std::uint32_t given_up(MutexHolder& holder, Call call) {
        constexpr auto kWithin = kExportMutexWait + std::chrono::milliseconds(500);
        std::uint32_t status = 0;
        Clock::duration waited{};
        const bool returned = test_support::returns_within(
            std::chrono::duration_cast<std::chrono::milliseconds>(kWithin) * 2,
            [&] {
                const Clock::time_point began = Clock::now();
                status = call();
                waited = Clock::now() - began;
            },
            [&] { holder.release(); });
        EXPECT_TRUE(returned)
            << "the export still waited for the mutex after twice "
            << std::chrono::duration_cast<std::chrono::milliseconds>(kWithin).count() << " ms";
        EXPECT_GE(waited, kExportMutexWait);
        EXPECT_LT(waited, kWithin);
        return status;
    }

    test_support::OwnLockFolder locks;  // before the library's first lock takes its folder
};

TEST_P(ExportLockWait, TheOutputWordGivesUpChangesNothingAndGoesThroughOnceTheMutexIsFree) {
    auto& ec = install_controller(kIndexPortBoard);
    ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(EApiGPIOSetDirection(kBank, 0xFF, 0), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(EApiGPIOSetLevel(kBank, 0xFF, 0xFF), EAPI_STATUS_SUCCESS);

    std::unique_ptr<MutexHolder> holder = hold();
    ASSERT_TRUE(holder->held());
    ec.clear_trace();
    EXPECT_EQ(given_up(*holder, [] { return EApiGPIOSetLevel(kBank, 0xFF, 0xF0); }),
              EAPI_STATUS_ERROR);
    // The uninitialisation as well: a program's end never hangs on it.
    EXPECT_EQ(given_up(*holder, [] { return EApiLibUnInitialize(); }), EAPI_STATUS_ERROR);
    EXPECT_TRUE(ec.operations().empty()) << describe(ec.operations());
    EXPECT_EQ(ec.gpio_levels(), 0xFF);

    holder->release();
    EXPECT_EQ(EApiGPIOSetLevel(kBank, 0xFF, 0xF0), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.gpio_levels(), 0xF0);
    EXPECT_EQ(EApiLibUnInitialize(), EAPI_STATUS_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(Kelvra, ExportLockWait,
                         ::testing::Values(HeldBy::OtherProcess, HeldBy::ThreadInsideAnExport),
                         [](const ::testing::TestParamInfo<HeldBy>& param) {
                             return param.param == HeldBy::OtherProcess
                                        ? std::string("AnotherProcess")
                                        : std::string("AThreadInsideAnExport");
                         });

// Another program on the machine that reads the controller back to back, as a monitor does: in
// a forked child, a board of its own whose controller takes kReadingTakes over each fan
// reading, which the next one follows at once. Says 'R' once it reads; ends once told to stop,
// the library uninitialised.
constexpr std::chrono::milliseconds kReadingTakes{10};
constexpr std::chrono::milliseconds kReaderWithin{10000};

int read_back_to_back(int say, int stop) {
    auto& ec = install_controller("kind=18,fw=11.06.00.00,devices=80,tach=80:0BB8");
    ec.on_mailbox_command(0x11, [stop](std::array<std::uint8_t, 48>& r) -> std::uint8_t {
        pollfd stopped{stop, POLLIN, 0};
        ::poll(&stopped, 1, static_cast<int>(kReadingTakes.count()));
        r[3] = 0x0B;
        r[4] = 0xB8;
        r[47] = 0;
        return 1;
    });
    if (EApiLibInitialize() != EAPI_STATUS_SUCCESS) return 1;
    const char reading = 'R';
    if (::write(say, &reading, 1) != 1) return 1;
    std::uint32_t speed = 0;
    while (!test_support::readable_within(stop, std::chrono::milliseconds(0))) {
        EApiBoardGetValue(0x22000, &speed);
    }
    return EApiLibUnInitialize() == EAPI_STATUS_SUCCESS ? 0 : 1;
}

class ExportMutexBesideOthers : public SimulatedBoard {
  protected:
    test_support::OwnLockFolder locks;  // before the library's first lock takes its folder
};

// The initialisation and uninitialisation wait a bounded time, and another program that reads
// back to back lets go of the mutex and takes it again at once. Woken at each release, as a
// waiter in the kernel is, they have it as often as such a waiter within the same time.
TEST_F(ExportMutexBesideOthers,
       InitialisationAndUninitialisationHaveItBesideAProgramReadingBackToBack) {
    install_controller(kIndexPortBoard);
    test_support::HelperChild reader(read_back_to_back, kReaderWithin);
    ASSERT_EQ(reader.said(), 'R');
    bool initialised = false;
    const TakenByTurns taken =
        take_by_turns(locks.lock_file(TAVI_MUTEX_EC), 8, kExportMutexWait, [&] {
            const std::uint32_t status = initialised ? EApiLibUnInitialize() : EApiLibInitialize();
            if (status != EAPI_STATUS_SUCCESS) return false;
            initialised = !initialised;
            return true;
        });
    const std::optional<int> reader_end = reader.stop(kReaderWithin);
    EXPECT_TRUE(reader_end && WIFEXITED(*reader_end) && WEXITSTATUS(*reader_end) == 0)
        << "the reader did not end as it should";
    if (initialised) {
        EXPECT_EQ(EApiLibUnInitialize(), EAPI_STATUS_SUCCESS);
    }
    EXPECT_TRUE(as_often_as_the_kernel_waiter(taken));
}

// A program forks without exec while one of its threads is inside an export. The child has
// none of the parent's threads, so the export mutex is free among its own: its export waits
// only until the parent's export lets go of the machine's lock, as any other process would.
TEST_F(ExportMutexBesideOthers, AChildForkedWhileAnExportRunsHasItOnceTheParentsExportEnds) {
    install_controller(kIndexPortBoard);
    ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(EApiGPIOSetDirection(kBank, 0xFF, 0), EAPI_STATUS_SUCCESS);
    StuckThread inside_an_export;
    ASSERT_TRUE(inside_an_export.held());
    struct ChildsCall {
        std::uint32_t status = 0;
        long long waited_ms = 0;
    };
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        const Clock::time_point began = Clock::now();
        ChildsCall call;
        call.status = EApiGPIOSetLevel(kBank, 0xFF, 0xF0);
        call.waited_ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began).count();
        ::_exit(::write(report[1], &call, sizeof call) == sizeof call ? 0 : 1);
    }
    ::close(report[1]);
    inside_an_export.release();
    ChildsCall call;
    const bool reported = test_support::readable_within(report[0], std::chrono::seconds(10)) &&
                          ::read(report[0], &call, sizeof call) == sizeof call;
    ::close(report[0]);
    EXPECT_TRUE(test_support::end_child_within(child, std::chrono::seconds(10)));
    ASSERT_TRUE(reported) << "the child's export did not return";
    EXPECT_EQ(call.status, EAPI_STATUS_SUCCESS);
    EXPECT_LT(call.waited_ms, kExportMutexWait.count() / 2);
    EXPECT_EQ(EApiLibUnInitialize(), EAPI_STATUS_SUCCESS);
}

}  // namespace
}  // namespace boardlib_test
