// The export mutex is shared by every process on the machine. An export never waits on it for
// ever: while another process holds it, or a thread of this process stuck inside an export,
// the export gives up after kExportMutexWait, changes nothing on the board and answers its
// failure status; once the mutex is free the same call goes through.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "boardlib/core/export_frame.h"
#include "boardlib/core/library_state.h"
#include "boardlib/core/status.h"
#include "tests/boardlib/simulated_board.h"
#include "tests/support/bounded_call.h"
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

}  // namespace
}  // namespace boardlib_test
