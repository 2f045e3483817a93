/*
 * Checks when an interval timer on a form ticks, using a clock that the tests move by hand. Each
 * test creates the runtime before the form, so the form is destroyed while the runtime still
 * exists. The form's handler logs tick times, which are compared with times worked out from the
 * call that last started the count. The last two tests hold a gate scope open, as if a handler
 * were running, to see what becomes of a tick due meanwhile.
 */
#include "forms/timer.h"

#include <gtest/gtest.h>

#include <vector>

#include "forms/errors.h"
#include "forms/form.h"
#include "tests/support/test_runtime.h"

namespace {

class TimerForm : public forms::Form {
  public:
    TimerForm() : Form("TimerForm") {
        Timer1.Timer = [this] { ticks.push_back(platform::runtime().now_ms()); };
    }
    forms::IntervalTimer Timer1{*this, "Timer1"};
    std::vector<platform::Millis> ticks;
};

TEST(Timer, RunsOnlyWhileEnabledWithAnIntervalOnALoadedForm) {
    test_support::ScopedRuntime rt;
    TimerForm form;
    form.Timer1.set_Interval(100);
    rt->advance(300);
    EXPECT_TRUE(form.ticks.empty());  // the form is not loaded yet
    // The interval is already set, so the count starts at this load, at 300: ticks at 400 and 500,
    // and the clock stops at 550, before 600.
    form.LoadForm();
    rt->advance(250);
    EXPECT_EQ(form.ticks, (std::vector<platform::Millis>{400, 500}));
    form.Timer1.set_Enabled(false);
    rt->advance(300);
    EXPECT_EQ(form.ticks.size(), 2u);
    form.Timer1.set_Enabled(true);  // restarts the count from now (850)
    rt->advance(100);
    EXPECT_EQ(form.ticks.back(), 950);
    form.Timer1.set_Interval(0);  // 0 means off
    rt->advance(500);
    EXPECT_EQ(form.ticks.size(), 3u);
    EXPECT_EQ(rt->running_timers(), 0u);
}

TEST(Timer, IntervalWriteRestartsTheCountAndUnloadStopsIt) {
    test_support::ScopedRuntime rt;
    TimerForm form;
    form.LoadForm();
    form.Timer1.set_Interval(100);
    rt->advance(80);
    form.Timer1.set_Interval(100);  // same value: the count starts again at 80
    // This reaches 170, past the 100 where the first count would have ended, so an empty log
    // proves the restart.
    rt->advance(90);
    EXPECT_TRUE(form.ticks.empty());
    rt->advance(10);
    EXPECT_EQ(form.ticks, (std::vector<platform::Millis>{180}));
    form.Timer1.set_Interval(50);  // a handler speeding its own timer up
    rt->advance(100);
    EXPECT_EQ(form.ticks, (std::vector<platform::Millis>{180, 230, 280}));
    form.UnloadForm();
    EXPECT_EQ(rt->running_timers(), 0u);
    EXPECT_THROW(form.Timer1.set_Interval(70000), vb::RuntimeError);
}

TEST(Timer, TicksWaitWhileAHandlerRuns) {
    test_support::ScopedRuntime rt;
    TimerForm form;
    form.LoadForm();
    form.Timer1.set_Interval(100);
    {
        platform::EventGate::Scope handler(rt->gate());
        rt->advance(350);  // three ticks due, at most one waits
        EXPECT_TRUE(form.ticks.empty());
    }
    rt->gate().deliver_if_idle();
    EXPECT_EQ(form.ticks.size(), 1u);
}

TEST(Timer, DestroyedWithATickPendingIsHarmless) {
    test_support::ScopedRuntime rt;
    // Outlives the form because the handler holds a reference to it and the checks read it
    // afterwards.
    int ticks_after_the_form = 0;
    {
        TimerForm form;
        form.LoadForm();
        form.Timer1.set_Interval(10);
        form.Timer1.Timer = [&] { ++ticks_after_the_form; };
        // Declared after the form, so it closes first, while the unloaded form still exists.
        platform::EventGate::Scope handler(rt->gate());
        rt->advance(10);
        EXPECT_EQ(rt->gate().pending(), 1u);  // the tick waits for the handler
        form.UnloadForm();
    }
    EXPECT_EQ(rt->running_timers(), 0u);
    rt->gate().deliver_if_idle();
    EXPECT_EQ(ticks_after_the_form, 0);
    EXPECT_EQ(rt->gate().pending(), 0u);
    rt->advance(100);
    EXPECT_EQ(ticks_after_the_form, 0);
}

}  // namespace
