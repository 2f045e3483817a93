// A board line that goes away while a word waits to be sent (a USB-serial adapter pulled out):
// the line is closed, its waiting bytes are dropped, and the program goes on without burning
// the processor. This test waits for real, briefly: it measures the program's CPU time over a
// bounded stretch of the Qt loop.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QTimer>
#include <vector>

#include "forms/form.h"
#include "forms/serial_control.h"
#include "gui/qt_runtime.h"
#include "gui_test_support.h"
#include "tests/support/pty_master.h"

namespace {

class LineForm : public forms::Form {
  public:
    LineForm() : Form("LineForm") {}
    forms::SerialControl MSComm4{*this, "MSComm4"};
};

// User and system time of the whole test program (every thread), in milliseconds.
double cpu_ms() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Runs the Qt loop for `ms` of real time.
void run_loop_for(int ms) {
    QElapsedTimer clock;
    clock.start();
    gui_test::wait_until([&] { return clock.elapsed() >= ms; }, ms + 1000);
}

TEST(LineHangUp, APulledLineWithAWordWaitingIsClosedAndCostsNoProcessorTime) {
    gui_test::ensure_application();
    test_support::PtyMaster pty;
    ASSERT_TRUE(pty.ok());
    gui::QtRuntime runtime({{4, pty.slave_path()}});
    platform::set_runtime(&runtime);
    {
        LineForm form;
        form.Show();
        form.MSComm4.set_CommPort(4);
        form.MSComm4.set_Settings("19200,n,8,1");
        form.MSComm4.set_InputMode(1);
        form.MSComm4.set_PortOpen(true);
        ASSERT_TRUE(form.MSComm4.PortOpen());

        // The board reads nothing: the line fills up and a word stays waiting.
        const std::vector<std::uint8_t> block(256 * 1024, 0x55);
        form.MSComm4.Output(block);
        ASSERT_GT(form.MSComm4.OutBufferCount(), 0);

        int ticks = 0;
        QTimer still_alive;
        QObject::connect(&still_alive, &QTimer::timeout, [&] { ++ticks; });
        still_alive.start(20);

        pty.close();  // pulled out
        run_loop_for(100);
        const double before = cpu_ms();
        run_loop_for(400);
        const double spent = cpu_ms() - before;

        EXPECT_LT(spent, 100.0) << "CPU time over 400 ms of waiting";
        EXPECT_EQ(form.MSComm4.OutBufferCount(), 0);  // the waiting bytes were dropped
        EXPECT_GT(ticks, 10);                         // the program went on
        form.MSComm4.Output(block);                   // a later word goes nowhere, quietly
        EXPECT_EQ(form.MSComm4.OutBufferCount(), 0);
        form.UnloadForm();
    }
    platform::set_runtime(nullptr);
}

}  // namespace
