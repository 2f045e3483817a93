// Form1: shutdown (the main window's unload handler), the program's orderly way out.

#include "app/form1.h"
#include "forms/error_regime.h"
#include "testctl/output_word.h"

namespace app {

using forms::skip_on_error;

void Form1::Form_Unload(int& /*cancel*/) {
    // Closing cannot be refused, and the program ends whatever fails on the way: each step
    // that raises a run-time error is skipped.
    unloading_ = true;
    // The stop command of the running test, chosen as the receive handlers' error path does.
    // The run did not finish: its stop tells no verdict, and no end message holds the program
    // on its way out (end_message), however the close came (the window's close box with a
    // test waiting on a board, a termination signal).
    skip_on_error([&] { end_test_abnormally(zlink::StopOrder::Error); });
    skip_on_error([&] { Timer7.set_Enabled(false); });
    release_output_path();
    close_serial_ports();
    end_program();
    unloading_ = false;
}

void Form1::release_output_path() {
    // The output ends idle whenever the path is open, whether or not a test ran.
    skip_on_error([&] { leave_output_idle_and_release(); });
    if (io_mode != testctl::IO_MODE_NONE) io_mode = testctl::IO_MODE_NONE;
}

void Form1::close_serial_ports() {
    if (ports_open != 1) return;
    for (forms::SerialControl* port : {&MSComm1, &MSComm2, &MSComm4}) {
        skip_on_error([&] { port->set_PortOpen(false); });
    }
    ports_open = 0;
}

}  // namespace app
