// The controller interrupt and the caller's callback: one event thread at most, the callback
// only for a real interrupt and only while the library is initialised, the thread gone after
// uninitialisation. The event thread is a real thread, so these tests wait for it (each wait
// bounded) instead of letting virtual time pass.

#include <dirent.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "boardlib/core/status.h"
#include "tests/boardlib/simulated_board.h"

namespace boardlib_test {
namespace {

using namespace boardlib::core;

// Threads of this process now.
int thread_count() {
    int count = 0;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks)) {
            if (entry->d_name[0] != '.') ++count;
        }
        ::closedir(tasks);
    }
    return count;
}

// What the callbacks saw; a plain C callback has no context, so it lives here.
struct Calls {
    std::mutex guard;
    std::condition_variable changed;
    int count = 0;
    std::atomic<std::uint32_t> export_status{0};
};
Calls& calls() {
    static Calls instance;
    return instance;
}

void count_call() {
    auto& c = calls();
    std::lock_guard<std::mutex> lock(c.guard);
    ++c.count;
    c.changed.notify_all();
}

void call_an_export() {
    calls().export_status.store(EApiWDogTrigger());
    count_call();
}

void uninitialise_from_callback() {
    calls().export_status.store(EApiLibUnInitialize());
    count_call();
}

// Waits (bounded) until the callbacks have run `count` times; the count reached.
int wait_for_calls(int count) {
    auto& c = calls();
    std::unique_lock<std::mutex> lock(c.guard);
    c.changed.wait_for(lock, std::chrono::seconds(10), [&] { return c.count >= count; });
    return c.count;
}

int calls_so_far() {
    auto& c = calls();
    std::lock_guard<std::mutex> lock(c.guard);
    return c.count;
}

class InterruptEvent : public SimulatedBoard {
  protected:
    void SetUp() override {
        SimulatedBoard::SetUp();
        // A sanitizer's runtime may start a helper thread with the first thread of the
        // process: let that happen before anything is counted.
        static const bool warmed_up = [] {
            std::thread([] {}).join();
            return true;
        }();
        (void)warmed_up;
        std::lock_guard<std::mutex> lock(calls().guard);
        calls().count = 0;
    }

    // An initialised board whose watchdog raises an interrupt at its event stage.
    sim::ec::Controller& interrupt_board(const char* configuration = "") {
        auto& ec = install_controller(configuration);
        EXPECT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
        EXPECT_EQ(EApiWDogSetEventType(TAVI_WDOG_EVENT_IRQ), EAPI_STATUS_SUCCESS);
        return ec;
    }
};

TEST_F(InterruptEvent, CallbackRegisteredTwiceRunsOncePerInterruptOnOneThread) {
    const int before = thread_count();
    auto& ec = interrupt_board();
    SetCallback(count_call);
    SetCallback(count_call);
    ASSERT_EQ(EApiWDogStart(0, 5000, 10000), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(EApiWDogStart(0, 5000, 10000), EAPI_STATUS_SUCCESS);  // registers a new event
    EXPECT_EQ(thread_count(), before + 1);
    EXPECT_EQ(ec.interrupt_events(), 1);  // the driver holds the newest event only
    for (int n = 1; n <= 3; ++n) {
        ASSERT_EQ(ec.raise_interrupt(), 1);
        EXPECT_EQ(wait_for_calls(n), n);
    }
    ASSERT_EQ(EApiLibUnInitialize(), EAPI_STATUS_SUCCESS);  // joins the thread
    EXPECT_EQ(calls_so_far(), 3);
    EXPECT_EQ(thread_count(), before);
}

TEST_F(InterruptEvent, NoInterruptNoCall) {
    const int before = thread_count();
    interrupt_board();
    SetCallback(count_call);
    // Registrations wake the thread; none of them is an interrupt.
    for (int n = 0; n < 5; ++n) ASSERT_EQ(EApiWDogStart(0, 5000, 10000), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(thread_count(), before + 1);
    ASSERT_EQ(EApiLibUnInitialize(), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(calls_so_far(), 0);
    EXPECT_EQ(thread_count(), before);
}

TEST_F(InterruptEvent, InterruptAfterUninitialisationCallsNothingAndReachesNoOne) {
    auto& ec = interrupt_board();
    SetCallback(count_call);
    ASSERT_EQ(EApiWDogStart(0, 5000, 10000), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(EApiLibUnInitialize(), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.raise_interrupt(), 0);  // the closed device dropped its event
    EXPECT_EQ(calls_so_far(), 0);
    // Initialised again, the callback stays set and runs on the new registration.
    ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(EApiWDogSetEventType(TAVI_WDOG_EVENT_IRQ), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(EApiWDogStart(0, 5000, 10000), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(ec.raise_interrupt(), 1);
    EXPECT_EQ(wait_for_calls(1), 1);
}

TEST_F(InterruptEvent, InterruptWithoutCallbackOrEventStageCallsNothing) {
    auto& ec = interrupt_board();
    ASSERT_EQ(EApiWDogStart(0, 5000, 10000), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(ec.raise_interrupt(), 1);  // no callback set: nothing to call
    SetCallback(nullptr);                // a null callback changes nothing
    ASSERT_EQ(EApiLibUnInitialize(), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(calls_so_far(), 0);
    // Before initialisation a callback is not taken.
    SetCallback(count_call);
    auto& again = interrupt_board();
    ASSERT_EQ(EApiWDogStart(0, 5000, 10000), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(again.raise_interrupt(), 1);
    ASSERT_EQ(EApiLibUnInitialize(), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(calls_so_far(), 0);
}

TEST_F(InterruptEvent, CallbackMayCallExportsAndMayUninitialiseTheLibrary) {
    const int before = thread_count();
    auto& ec = interrupt_board();
    SetCallback(call_an_export);
    ASSERT_EQ(EApiWDogStart(0, 5000, 10000), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(ec.raise_interrupt(), 1);
    ASSERT_EQ(wait_for_calls(1), 1);
    EXPECT_EQ(calls().export_status.load(), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.watchdog().triggers, 1u);
    SetCallback(uninitialise_from_callback);
    ASSERT_EQ(ec.raise_interrupt(), 1);
    ASSERT_EQ(wait_for_calls(2), 2);
    EXPECT_EQ(calls().export_status.load(), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(EApiLibUnInitialize(), EAPI_STATUS_NOT_INITIALIZED);
    // The thread could not join itself: it ends on its own once the callback has returned.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (thread_count() != before && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    EXPECT_EQ(thread_count(), before);
}

// The driver refuses the event: the start fails rather than run a watchdog whose interrupt
// would reach nobody; no thread is started and nothing is registered.
TEST_F(InterruptEvent, RefusedEventFailsTheStartAndLeavesTheWatchdogStopped) {
    const int before = thread_count();
    auto& ec = interrupt_board("fault=event");
    SetCallback(count_call);
    EXPECT_EQ(EApiWDogStart(0, 5000, 10000), EAPI_STATUS_ERROR);
    EXPECT_EQ(ec.hw_ram(0x5C), 0xFF);  // interrupt register not programmed
    EXPECT_EQ(ec.hw_ram(0x5D), 0xFF);
    EXPECT_FALSE(ec.watchdog().running);
    EXPECT_EQ(thread_count(), before);
    EXPECT_EQ(ec.raise_interrupt(), 0);
}

TEST_F(InterruptEvent, InterruptNumberFoundGoesToTheControllerAtInitialisation) {
    for (const char* configuration : {"irq=11", "kind=18,fw=11.06.00.00,irq=11"}) {
        auto& ec = install_controller(configuration);
        ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
        EXPECT_EQ(ec.hw_ram(0x52), 11) << configuration;
        EApiLibUnInitialize();
        reset_library();
    }
}

}  // namespace
}  // namespace boardlib_test
