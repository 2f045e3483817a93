// The operator's input while the program is busy, on the Qt loop: inside a watching pause a
// key that comes is held in the gate where the pause sees it, and reaches the window only when
// the gate delivers it; between two events that were already waiting, it runs before the
// second one.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/hot_keys.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/main_window_on_screen.h"

namespace {

using HeldInputOnScreen = gui_test::MainWindowOnScreen;

// F3 pressed and released twice: with no test running the second release turns the page.
void post_f3_twice(QWindow* window) {
    for (int i = 0; i < 2; ++i) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QCoreApplication::postEvent(window, new QKeyEvent(type, Qt::Key_F3, Qt::NoModifier));
        }
    }
}

bool f3_released(const platform::OperatorInput& input) {
    return input.kind == platform::OperatorInput::Kind::KeyUp &&
           input.key_code == app::hot_keys::kKeyF3;
}

TEST_F(HeldInputOnScreen, AKeyThatComesInAPauseEndsItAndWaitsForTheGate) {
    form->yjbm = 3;
    gui::FormView& view = show();
    QWindow* window = view.window()->windowHandle();
    ASSERT_NE(window, nullptr);
    {
        platform::EventGate::Scope handler(runtime_.gate());
        post_f3_twice(window);
        const platform::Millis begins = runtime_.now_ms();
        const bool cut = runtime_.sleep_unless(
            5000, [&] { return runtime_.gate().operator_input_waiting(f3_released); });
        EXPECT_TRUE(cut);
        EXPECT_LT(runtime_.now_ms() - begins, 2000);
        EXPECT_EQ(form->SSTab1.Tab(), 0) << "the key reached the window inside the handler";
    }
    runtime_.gate().deliver_if_idle();
    EXPECT_EQ(form->SSTab1.Tab(), 1);
    EXPECT_FALSE(runtime_.gate().operator_input_waiting(f3_released));
}

TEST_F(HeldInputOnScreen, APauseWithNothingComingLastsItsTime) {
    show();
    platform::EventGate::Scope handler(runtime_.gate());
    const platform::Millis begins = runtime_.now_ms();
    EXPECT_FALSE(runtime_.sleep_unless(30, [] { return false; }));
    EXPECT_GE(runtime_.now_ms() - begins, 30);
}

TEST_F(HeldInputOnScreen, AKeyThatComesWhileEventsWaitRunsBeforeTheRestOfThem) {
    form->yjbm = 3;
    gui::FormView& view = show();
    QWindow* window = view.window()->windowHandle();
    ASSERT_NE(window, nullptr);
    std::vector<std::string> seen;
    runtime_.post([&] {
        seen.push_back("word 1");
        post_f3_twice(window);  // the operator presses while this event runs
    });
    runtime_.post([&] { seen.push_back("word 2 on page " + std::to_string(form->SSTab1.Tab())); });
    runtime_.gate().deliver_if_idle();
    // A delivery that has used its time slice (the page turn paints) leaves the rest to the
    // next one, from the loop.
    gui_test::wait_until([&] { return seen.size() >= 2; });
    EXPECT_EQ(seen, (std::vector<std::string>{"word 1", "word 2 on page 1"}));
}

}  // namespace
