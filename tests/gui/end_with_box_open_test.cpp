// A termination signal, or the main window's close, ends the program whatever waits for the
// operator: an alarm's box, the report-save dialog, a folder sync that yields. The program's
// shutdown runs (the running test's stop, the idle output word, the output path released, the
// ports closed in their order) and the program ends within 2 s.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "forms/serial_control.h"
#include "gui/app_shell.h"
#include "gui/qt_runtime.h"
#include "gui/window_manager_close.h"
#include "gui_test_support.h"
#include "reports/form3_window.h"
#include "tests/gui/program_on_lines.h"
#include "tests/support/case_name.h"
#include "tests/support/fake_output.h"

namespace {

using platform::MsgButtons;
using platform::MsgIcon;

constexpr qint64 kEndWithinMs = 2000;

// Runs `then` from the Qt loop once `open` holds (polling, so that it also runs inside the
// nested loop of a box or of a yielding handler).
void once(std::function<bool()> open, std::function<void()> then) {
    auto poll = std::make_shared<QTimer>();
    poll->setInterval(5);
    QObject::connect(poll.get(), &QTimer::timeout, QCoreApplication::instance(),
                     [poll, open, then]() mutable {
                         if (!open()) return;
                         poll->stop();
                         then();
                         QTimer::singleShot(0, QCoreApplication::instance(), [poll] {});
                         poll.reset();
                     });
    poll->start();
}

struct Opening {
    const char* what;
    // Opens it from inside a program event (as the program does); true once it is open.
    std::function<void(app::Form1&, gui::QtRuntime&)> open;
    std::function<bool(app::Form1&)> is_open;
};

bool sync_yielding = false;

const Opening kOpenings[] = {
    {"an alarm's box",
     [](app::Form1&, gui::QtRuntime& runtime) {
         runtime.post([&runtime] {
             runtime.message_box("过流保护！", MsgButtons::OK, MsgIcon::Critical, "异常提示");
         });
         runtime.schedule_delivery();
     },
     [](app::Form1&) { return QApplication::activeModalWidget() != nullptr; }},
    {"the report-save dialog", [](app::Form1& f, gui::QtRuntime&) { f.Command29[2].Click(); },
     [](app::Form1& f) { return !f.Enabled(); }},
    {"a folder sync",
     [](app::Form1&, gui::QtRuntime& runtime) {
         // A handler that yields between its steps, as the folder sync does.
         runtime.post([&runtime] {
             sync_yielding = true;
             for (;;) runtime.do_events();
         });
         runtime.schedule_delivery();
     },
     [](app::Form1&) { return sync_yielding; }},
};

struct Ending {
    const char* what;
    std::function<void(gui::AppShell&, app::Form1&)> end;
};

const Ending kEndings[] = {
    {"SIGTERM", [](gui::AppShell&, app::Form1&) { ::raise(SIGTERM); }},
    {"the main window's close",
     [](gui::AppShell& shell, app::Form1& f) { shell.view(f)->window()->close(); }},
};

struct EndCase {
    const Opening* opening;
    const Ending* ending;
};

std::vector<EndCase> end_cases() {
    std::vector<EndCase> cases;
    for (const Opening& opening : kOpenings) {
        for (const Ending& ending : kEndings) cases.push_back({&opening, &ending});
    }
    return cases;
}

class EndWithBoxOpenTest : public gui_test::ProgramOnLines,
                           public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndWithBoxOpenTest, TheShutdownRunsAndTheProgramEndsWithinTwoSeconds) {
    const Opening& opening = *GetParam().opening;
    const Ending& ending = *GetParam().ending;
    sync_yielding = false;
    load_for_the_end();
    form->ratio_running = 1;  // a ratio test runs
    std::vector<std::string> closed_ports;
    form->control_changed.connect([&](forms::Control& c, forms::Prop p) {
        auto* serial = dynamic_cast<forms::SerialControl*>(&c);
        if (p == forms::Prop::PortOpen && serial != nullptr && !serial->PortOpen()) {
            closed_ports.push_back(c.Name());
        }
    });

    QElapsedTimer clock;
    qint64 ended_after = -1;
    once([&] { return opening.is_open(*form); },
         [&] {
             clock.start();
             ending.end(*shell, *form);
         });
    opening.open(*form, *runtime);
    const bool ended = gui_test::wait_until(
        [&] {
            if (form->program_ended() && ended_after < 0 && clock.isValid()) {
                ended_after = clock.elapsed();
            }
            return form->program_ended();
        },
        10000);
    ASSERT_TRUE(ended);
    EXPECT_LT(ended_after, kEndWithinMs);
    EXPECT_EQ(form->ratio_running, 0);
    EXPECT_EQ(closed_ports, (std::vector<std::string>{"MSComm1", "MSComm2", "MSComm4"}));
    // The last output word is the idle one, then the output path is released.
    ASSERT_GE(output_log.size(), 2u);
    EXPECT_EQ(output_log.back(), test_support::OutputCall{"uninit"});
    EXPECT_EQ(output_log[output_log.size() - 2].what, "level");
    EXPECT_EQ(output_log[output_log.size() - 2].c, 0xFFu);
    EXPECT_TRUE(runtime->exit_requested());
    EXPECT_EQ(runtime->exit_code(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryBoxAndEnding, EndWithBoxOpenTest, ::testing::ValuesIn(end_cases()),
                         [](const ::testing::TestParamInfo<EndCase>& param) {
                             return test_support::case_name(std::string(param.param.ending->what) +
                                                            " with " + param.param.opening->what);
                         });

TEST(EndWithBoxOpen, AWindowManagersCloseOfTheMainWindowIsSeenBeforeABoxDropsIt) {
    gui_test::ensure_application();
    const gui::CloseRequestAtoms atoms{101, 202};
    constexpr std::uint32_t kMain = 0x3a00007;
    auto request = [&](std::uint32_t window, std::uint32_t type, std::uint32_t first) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = type;
        message.data.data32[0] = first;
        return message;
    };
    const struct {
        const char* what;
        xcb_client_message_event_t message;
        bool is_close;
    } cases[] = {
        {"close of the main window", request(kMain, 101, 202), true},
        {"close of another window", request(kMain + 1, 101, 202), false},
        {"another protocol", request(kMain, 101, 303), false},
        {"another message", request(kMain, 404, 202), false},
    };
    gui::QtRuntime runtime;
    platform::set_runtime(&runtime);
    int ends = 0;
    gui::WindowManagerClose filter(kMain, atoms, [&] { ++ends; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(gui::is_close_request(&c.message, kMain, atoms), c.is_close);
        ends = 0;
        // Idle: the close goes to the window as usual. Busy (a box open inside a handler):
        // the program is to end.
        auto message = c.message;
        EXPECT_FALSE(filter.nativeEventFilter("xcb_generic_event_t", &message, nullptr));
        EXPECT_EQ(ends, 0);
        {
            platform::EventGate::Scope busy(runtime.gate());
            EXPECT_FALSE(filter.nativeEventFilter("xcb_generic_event_t", &message, nullptr));
        }
        EXPECT_EQ(ends, c.is_close ? 1 : 0);
    }
    platform::set_runtime(nullptr);
}

}  // namespace
