#include "platform/event_boundary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/text_box.h"
#include "forms/timer.h"
#include "platform/handler_cut.h"
#include "tests/support/test_runtime.h"
#include "vb/error.h"

namespace {

// A window whose handlers (bound with on(), as every window binds them) do what a test asks.
class TrialForm : public forms::Form {
  public:
    TrialForm() : Form("TrialForm") {
        set_KeyPreview(true);
        Command1.Click = on(&TrialForm::Command1_Click);
        Text1.Change = on(&TrialForm::Text1_Change);
        KeyDown = on(&TrialForm::Form_KeyDown);
        Timer1.Timer = on(&TrialForm::Timer1_Timer);
    }
    forms::CommandButton Command1{*this, "Command1"};
    forms::TextBox Text1{*this, "Text1"};
    forms::IntervalTimer Timer1{*this, "Timer1"};

    std::function<void()> on_click, on_change, on_key, on_tick;
    std::vector<std::string> ran;

    void Command1_Click() { run("click", on_click); }
    void Text1_Change() { run("change", on_change); }
    void Form_KeyDown(int& /*key_code*/, int /*shift*/) { run("key", on_key); }
    void Timer1_Timer() {
        Timer1.set_Enabled(false);
        run("tick", on_tick);
    }

  private:
    void run(const char* name, const std::function<void()>& body) {
        ran.push_back(name);
        if (body) body();
        ran.push_back(std::string(name) + " done");
    }
};

class EventBoundary : public ::testing::Test {
  protected:
    EventBoundary() {
        platform::set_uncaught_error_action([this](const platform::UncaughtError& error) {
            caught.push_back(error);
            form.ran.push_back("action");
        });
        form.LoadForm();
        form.Show();
    }
    ~EventBoundary() override { platform::set_uncaught_error_action(nullptr); }

    test_support::ScopedRuntime rt;
    TrialForm form;
    std::vector<platform::UncaughtError> caught;
};

[[noreturn]] void fail_with(int number) {
    throw vb::RuntimeError(number);
}

TEST_F(EventBoundary, AnErrorLeftByAClickAKeyOrATickEndsItsEventAndTheProgramGoesOn) {
    struct Case {
        const char* event;
        std::function<void(TrialForm&)> body;  // makes the event's handler fail
        std::function<void(TrialForm&, test_support::TestRuntime&)> raise;
    };
    const std::vector<Case> cases = {
        {"click", [](TrialForm& f) { f.on_click = [] { fail_with(8018); }; },
         [](TrialForm& f, test_support::TestRuntime&) { f.Command1.user_click(); }},
        {"key", [](TrialForm& f) { f.on_key = [] { fail_with(8018); }; },
         [](TrialForm& f, test_support::TestRuntime&) { f.user_key_down(0x71); }},
        {"tick", [](TrialForm& f) { f.on_tick = [] { fail_with(8018); }; },
         [](TrialForm& f, test_support::TestRuntime& runtime) {
             f.Timer1.set_Interval(100);
             f.Timer1.set_Enabled(true);
             runtime.advance(100);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        form.ran.clear();
        caught.clear();
        form.on_click = form.on_key = form.on_tick = nullptr;
        c.body(form);
        testing::internal::CaptureStderr();
        EXPECT_NO_THROW(c.raise(form, *rt));
        const std::string stderr_text = testing::internal::GetCapturedStderr();
        // The handler stopped where it failed; the action ran once, with the error.
        EXPECT_EQ(form.ran, (std::vector<std::string>{c.event, "action"}));
        ASSERT_EQ(caught.size(), 1u);
        EXPECT_EQ(caught[0].number, 8018);
        EXPECT_NE(stderr_text.find("run-time error 8018"), std::string::npos) << stderr_text;
        EXPECT_EQ(std::count(stderr_text.begin(), stderr_text.end(), '\n'), 1);
        // The window is idle and takes the next event.
        EXPECT_TRUE(rt->gate().idle());
        form.on_click = form.on_key = form.on_tick = nullptr;
        form.ran.clear();
        form.Command1.user_click();
        EXPECT_EQ(form.ran, (std::vector<std::string>{"click", "click done"}));
    }
}

TEST_F(EventBoundary, AnEventRaisedInsideAHandlerPassesItsErrorToThatHandler) {
    // A handler that sets a text box's text gets the error of the Change handler it raised,
    // as it always did: its own error regime decides.
    int seen = 0;
    form.on_change = [] { fail_with(13); };
    form.on_click = [&] {
        try {
            form.Text1.set_Text("x");
        } catch (const vb::RuntimeError& e) {
            seen = e.number();
        }
    };
    form.Command1.user_click();
    EXPECT_EQ(seen, 13);
    EXPECT_TRUE(caught.empty());
    EXPECT_EQ(form.ran, (std::vector<std::string>{"click", "change", "click done"}));
}

TEST_F(EventBoundary, ACutHandlerEndsSilentlyAndOtherExceptionsAreErrorsToo) {
    form.on_click = [] { throw platform::HandlerCut{}; };
    testing::internal::CaptureStderr();
    form.Command1.user_click();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(caught.empty());
    EXPECT_EQ(form.ran, std::vector<std::string>{"click"});

    form.on_click = [] { throw std::out_of_range("vector index"); };
    testing::internal::CaptureStderr();
    form.Command1.user_click();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("vector index"), std::string::npos);
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_EQ(caught[0].number, 0);
    EXPECT_EQ(caught[0].what, "vector index");
}

TEST_F(EventBoundary, EventsThatDoEventsDeliversEndAtTheirOwnBoundary) {
    form.on_tick = [] { fail_with(6); };
    form.Timer1.set_Interval(100);
    form.Timer1.set_Enabled(true);
    form.on_click = [&] {
        rt->sleep(100);
        rt->do_events();  // the tick runs here and fails on its own
        form.ran.push_back("after do_events");
    };
    form.Command1.user_click();
    EXPECT_EQ(form.ran, (std::vector<std::string>{"click", "tick", "action", "after do_events",
                                                  "click done"}));
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_EQ(caught[0].number, 6);
}

TEST_F(EventBoundary, AFailingActionIsNamedAndTheEventStillEnds) {
    platform::set_uncaught_error_action([](const platform::UncaughtError&) { fail_with(5); });
    form.on_click = [] { fail_with(8018); };
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(form.Command1.user_click());
    const std::string text = testing::internal::GetCapturedStderr();
    EXPECT_NE(text.find("run-time error 8018"), std::string::npos) << text;
    EXPECT_NE(text.find("run-time error 5"), std::string::npos) << text;
}

TEST(EventBoundaryWithoutAction, ErrorsGoOnUpToTheCaller) {
    test_support::ScopedRuntime rt;
    TrialForm form;
    form.LoadForm();
    form.on_click = [] { fail_with(9); };
    EXPECT_THROW(form.Command1.Click(), vb::RuntimeError);
    // A cut handler needs no action to end quietly.
    form.on_click = [] { throw platform::HandlerCut{}; };
    EXPECT_NO_THROW(form.Command1.Click());
}

}  // namespace
