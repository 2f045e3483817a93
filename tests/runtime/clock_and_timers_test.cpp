/*
 * Checks virtual time: timers, sleeps, the wall clock derived from it, and repeated work that runs
 * beside the window. The clock moves when a test advances it or a handler sleeps, so the expected
 * times are exact. Timer ticks and posted work pass through the event gate and wait there while a
 * handler runs; work beside the window does not. The tests note the clock inside each callback,
 * which shows when something was handled and not merely when it fell due.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_runtime.h"

namespace {

using platform::Millis;
using test_support::TestRuntime;

TEST(VirtualClock, TimersTickAtTheirVirtualTimesInOrder) {
    TestRuntime rt;
    std::vector<std::pair<char, Millis>> ticks;
    rt.start_timer(300, [&] { ticks.push_back({'a', rt.now_ms()}); });
    rt.start_timer(200, [&] { ticks.push_back({'b', rt.now_ms()}); });
    rt.advance(650);
    // At 600 both timers are due, and 'a', which was started first, ticks first. The clock then
    // goes on to 650, the end of the advance, and does not stop at the last tick.
    EXPECT_EQ(ticks, (std::vector<std::pair<char, Millis>>{
                         {'b', 200}, {'a', 300}, {'b', 400}, {'a', 600}, {'b', 600}}));
    EXPECT_EQ(rt.now_ms(), 650);
}

TEST(VirtualClock, ATimerWithoutAPositiveIntervalNeverTicks) {
    for (Millis interval : {Millis{0}, Millis{-5}}) {
        TestRuntime rt;
        int ticks = 0;
        // The timer still counts as running until it is stopped. If 0 were taken as due at once,
        // the advance could never get past that moment.
        const platform::TimerId id = rt.start_timer(interval, [&] { ++ticks; });
        rt.advance(10'000);
        EXPECT_EQ(ticks, 0) << interval;
        EXPECT_TRUE(rt.timer_running(id));
        rt.stop_timer(id);
    }
}

TEST(VirtualClock, AStoppedTimerTicksNoMoreAndItsWaitingTickIsWithdrawn) {
    TestRuntime rt;
    int ticks = 0;
    const platform::TimerId id = rt.start_timer(100, [&] { ++ticks; });
    rt.advance(100);
    EXPECT_EQ(ticks, 1);
    {
        // The scope closes the gate as a running handler would, so the tick due at 200 is queued.
        // Stopping the timer has to take that tick out as well, or it would run when the scope
        // ends.
        platform::EventGate::Scope handler(rt.gate());
        rt.advance(100);  // the tick waits behind the running handler
        rt.stop_timer(id);
    }
    rt.advance(1000);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(rt.timer_running(id));
}

TEST(VirtualClock, ATimerHasAtMostOneTickWaitingWhileAHandlerSleeps) {
    TestRuntime rt;
    std::vector<Millis> ticks;
    rt.start_timer(100, [&] { ticks.push_back(rt.now_ms()); });
    rt.post([&] {  // a handler that blocks for five intervals
        rt.sleep(550);
        EXPECT_TRUE(ticks.empty()) << "sleep must deliver nothing";
        EXPECT_EQ(rt.gate().pending(), 1u);
    });
    rt.advance(0);  // the handler, then the one tick that waited behind it
    // The ticks due at 100, 200, 300, 400 and 500 shrink to one, handled at 550. The timer keeps
    // its own grid, so the next comes at 600, not 650.
    EXPECT_EQ(ticks, (std::vector<Millis>{550}));
    rt.advance(50);
    EXPECT_EQ(ticks, (std::vector<Millis>{550, 600}));
}

TEST(VirtualClock, ATickThatStopsItsOwnTimerAndStartsAnotherIsSafe) {
    TestRuntime rt;
    std::vector<Millis> ticks;
    platform::TimerId first = 0;
    first = rt.start_timer(100, [&] {
        ticks.push_back(rt.now_ms());
        // The callback still uses its captures after this stop, so the runtime must keep it alive
        // until it returns.
        rt.stop_timer(first);
        rt.start_timer(30, [&] { ticks.push_back(rt.now_ms()); });
    });
    rt.advance(170);
    // The second timer counts from its start at 100, giving 130 and 160; 190 lies beyond the
    // advance.
    EXPECT_EQ(ticks, (std::vector<Millis>{100, 130, 160}));
}

TEST(VirtualClock, SleepIsRecordedAndAdvancesTheClockWithoutDelivering) {
    TestRuntime rt;
    bool delivered = false;
    rt.post([&] { delivered = true; });
    rt.sleep(40);
    rt.sleep(-5);  // a negative pause is no pause
    EXPECT_FALSE(delivered);
    EXPECT_EQ(rt.now_ms(), 40);
    ASSERT_EQ(rt.sleeps().size(), 2u);
    EXPECT_EQ(rt.sleeps()[0].time, 0);
    EXPECT_EQ(rt.sleeps()[0].ms, 40);
    // The negative pause is still recorded, with a length of 0, so the list has two entries.
    EXPECT_EQ(rt.sleeps()[1].ms, 0);
    EXPECT_EQ(rt.total_sleep(), 40);
    // The event posted at 0 is still waiting at 40; this hands it over without an advance.
    rt.do_events();
    EXPECT_TRUE(delivered);
}

TEST(VirtualClock, AHandlerThatSleepsPastTheEndOfAnAdvanceLeavesTheClockThere) {
    TestRuntime rt;
    platform::TimerId id = 0;
    id = rt.start_timer(10, [&] {
        rt.stop_timer(id);
        rt.sleep(100);
    });
    // The tick at 10 sleeps until 110, past the target of 20, and the advance must not set the
    // clock back.
    rt.advance(20);
    EXPECT_EQ(rt.now_ms(), 110);
    rt.advance_to(50);  // already past: nothing moves back
    EXPECT_EQ(rt.now_ms(), 110);
}

TEST(WallClock, FollowsVirtualTimeAcrossDayMonthAndYearEnds) {
    struct Case {
        platform::LocalDateTime start;
        Millis elapsed;
        platform::LocalDateTime expected;
    };
    // 2100 divides by 100 but not by 400, so it has no 29 February. 999 ms do not reach the next
    // second. In the last case 3,723,000 ms are 1 h 2 min 3 s, on top of three days.
    const Case cases[] = {
        {{2023, 12, 31, 23, 59, 59}, 1000, {2024, 1, 1, 0, 0, 0}},
        {{2024, 2, 28, 23, 59, 30}, 30'000, {2024, 2, 29, 0, 0, 0}},
        {{2023, 2, 28, 23, 59, 30}, 30'000, {2023, 3, 1, 0, 0, 0}},
        {{2100, 2, 28, 12, 0, 0}, 86'400'000, {2100, 3, 1, 12, 0, 0}},
        {{2024, 4, 30, 10, 20, 30}, 999, {2024, 4, 30, 10, 20, 30}},
        {{2024, 6, 15, 8, 0, 0}, 3 * 86'400'000LL + 3'723'000, {2024, 6, 18, 9, 2, 3}},
    };
    for (const Case& c : cases) {
        TestRuntime rt;
        rt.advance(12345);  // the wall clock counts from when it was set
        rt.set_local_now(c.start);
        rt.advance(c.elapsed);
        const platform::LocalDateTime now = rt.local_now();
        const auto as_text = [](const platform::LocalDateTime& t) {
            return std::to_string(t.year) + "-" + std::to_string(t.month) + "-" +
                   std::to_string(t.day) + " " + std::to_string(t.hour) + ":" +
                   std::to_string(t.minute) + ":" + std::to_string(t.second);
        };
        EXPECT_EQ(as_text(now), as_text(c.expected))
            << "from " << as_text(c.start) << " + " << c.elapsed;
    }
}

}  // namespace

namespace {

// Work beside the window runs at its own times whatever the window shows (a box open), never
// through the gate, and ends when it says it is done. A run that fell due while a handler slept
// comes at the next step of the clock (the program runs it on another thread meanwhile).
TEST(VirtualClock, WorkBesideTheWindowRunsWhileABoxIsOpenUntilItIsDone) {
    TestRuntime rt;
    std::vector<Millis> runs;
    const platform::BesideTaskId id = rt.start_beside(100, [&] {
        runs.push_back(rt.now_ms());
        // True means done: the fourth run is the last.
        return runs.size() == 4;
    });
    rt.post([&] { rt.sleep(250); });
    rt.advance(1);
    EXPECT_TRUE(runs.empty());
    rt.answer_next(platform::MsgAnswer::OK, [&] { rt.advance(100); });
    rt.post([&] { rt.message_box("", platform::MsgButtons::OK, platform::MsgIcon::None, ""); });
    rt.advance(1);
    // The run due at 100 comes late, at 251, and the next is counted from there: 351, while the
    // box is open. A timer would have kept to its grid and ticked at 300.
    EXPECT_EQ(runs, (std::vector<Millis>{251, 351}));  // the handler slept from 1 to 251
    rt.advance(1000);
    EXPECT_EQ(runs, (std::vector<Millis>{251, 351, 451, 551}));
    EXPECT_FALSE(rt.beside_running(id));

    const platform::BesideTaskId stopped = rt.start_beside(100, [&] {
        runs.push_back(rt.now_ms());
        return false;
    });
    // Returning false asks for another run every time, so only this stop ends the task; it comes
    // before the first run, and the count stays at 4.
    rt.stop_beside(stopped);
    rt.advance(1000);
    EXPECT_EQ(runs.size(), 4u);
}

}  // namespace
