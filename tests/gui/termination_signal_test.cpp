// A termination signal closes the main window as the operator's close does: shutdown stops the
// running test first, then the program ends.

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

#include "app/form1.h"
#include "gui/app_shell.h"
#include "gui/close_on_signal.h"
#include "gui/qt_runtime.h"
#include "gui_test_support.h"
#include "platform/termination_signals.h"
#include "tests/support/fake_output.h"

namespace {

TEST(TerminationSignal, ASignalDuringATestRunsTheShutdownsStopAndEndsTheProgram) {
    gui_test::ensure_application();
    gui::QtRuntime runtime;
    platform::set_runtime(&runtime);
    std::vector<test_support::OutputCall> output_log;
    test_support::FakeBoardLibrary board(output_log);
    test_support::FakeParallelPort port(output_log);
    {
        platform::TerminationSignals termination;
        ASSERT_TRUE(termination.installed());
        gui::AppShell shell(runtime);
        app::Form1 form;
        form.output_providers = {&board, &port};
        form.Load = [] {};
        gui::CloseOnSignal close_on_signal(termination, [&] {
            if (gui::FormView* view = shell.view(form)) view->request_close();
        });
        form.Show();
        form.io_mode = 1;
        form.ratio_running = 1;  // a ratio test runs

        ::raise(SIGTERM);

        ASSERT_TRUE(gui_test::wait_until([&] { return form.program_ended(); }));
        EXPECT_EQ(form.stop_command_stubs.calls, std::vector<std::string>{"Command13_Click"});
        EXPECT_EQ(output_log.back(), test_support::OutputCall{"uninit"});
        EXPECT_TRUE(runtime.exit_requested());
        EXPECT_EQ(runtime.exit_code(), 0);
        shell.close_all();
    }
    platform::set_runtime(nullptr);
}

}  // namespace
