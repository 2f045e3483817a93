// The main window's layout gives its timers the intervals that the program names.

#include "testctl/timer_intervals.h"

#include <gtest/gtest.h>

#include "app/form1.h"
#include "link/link_codes.h"
#include "tests/support/program/program_harness.h"

namespace app_test {

using StartupTest = test_support::ProgramHarness;

namespace {

TEST_F(StartupTest, TheLayoutsTimerIntervalsAreTheNamedOnes) {
    auto f = make_form();
    // The entries hold references into the form, so f must outlive the table.
    const struct {
        const forms::IntervalTimer& timer;
        int interval;
    } timers[] = {
        {f->Timer3, testctl::START_ACK_TIMEOUT_MS},  {f->Timer4, testctl::RCT_VOLTAGE_TIMEOUT_MS},
        {f->Timer5, testctl::FAST_RATIO_TIMEOUT_MS}, {f->Timer6, testctl::IDENTITY_TIMEOUT_MS},
        {f->Timer7, testctl::USAGE_MINUTE_MS},
    };
    for (const auto& t : timers) {
        EXPECT_EQ(t.timer.Interval(), t.interval) << t.timer.Name();
        EXPECT_FALSE(t.timer.Enabled()) << t.timer.Name();  // start-up and the tests switch them on
    }
    // The loop compares the layout with the constants, so an interval changed in both places would
    // still pass there. These literals pin the values themselves.
    EXPECT_EQ(testctl::START_ACK_TIMEOUT_MS, 2000);
    EXPECT_EQ(testctl::RCT_VOLTAGE_TIMEOUT_MS, 10000);
    EXPECT_EQ(testctl::FAST_RATIO_TIMEOUT_MS, 12000);
    EXPECT_EQ(testctl::IDENTITY_TIMEOUT_MS, 500);
    EXPECT_EQ(testctl::USAGE_MINUTE_MS, 60000);
    EXPECT_EQ(zlink::LINK_GAP_MS, 100);
    EXPECT_EQ(zlink::SETTLE_MS, 500);
}

// Steps to either side of the deadline: with an interval of 500, 499 ms leave Timer6 enabled, and
// one more makes it fire, switch off and set yjbm to 7. No time may be advanced between start()
// and the first step, or the timer would fall due early.
TEST_F(StartupTest, TheIdentityTimeOutFallsDueAfterItsNamedInterval) {
    app::Form1& f = start();
    ASSERT_TRUE(f.Timer6.Enabled());
    rt.advance(testctl::IDENTITY_TIMEOUT_MS - 1);
    EXPECT_TRUE(f.Timer6.Enabled());
    rt.advance(1);
    EXPECT_FALSE(f.Timer6.Enabled());
    EXPECT_EQ(f.yjbm, 7);
}

}  // namespace
}  // namespace app_test
