// Form1: shutdown (the main window's unload handler), the program's orderly way out.

#include "app/form1.h"
#include "forms/error_regime.h"
#include "testctl/output_word.h"

namespace app {

using forms::skip_on_error;

namespace {

// Which stop command shutdown calls: the first row whose condition holds, and only that one.
struct StopRow {
    bool (*running)(const Form1&);
    void (Form1::*stop)();
};

const StopRow kStopOrder[] = {
    {[](const Form1& f) { return f.auto_running == 1; }, &Form1::Command20_Click},
    {[](const Form1& f) { return f.fast_ratio_phase != 0; }, &Form1::Command20_Click},
    {[](const Form1& f) { return f.ratio_running == 1; }, &Form1::Command13_Click},
    {[](const Form1& f) { return f.rct_running == 1; }, &Form1::Command14_Click},
    {[](const Form1& f) { return f.demag_running == 1; }, &Form1::Command16_Click},
    {[](const Form1& f) {
         return f.pt_polarity_running == 1 || f.pt_ratio_running == 1 ||
                f.pt_excitation_running == 1;
     },
     &Form1::Command24_Click},
    {[](const Form1& f) { return f.excitation_running == 1; }, &Form1::Command5_Click},
    {[](const Form1& f) { return f.burden_running == 1; }, &Form1::Command18_Click},
};

}  // namespace

void Form1::Form_Unload(int& /*cancel*/) {
    // Closing cannot be refused, and the program ends whatever fails on the way: each step
    // that raises a run-time error is skipped.
    unloading_ = true;
    for (const StopRow& row : kStopOrder) {
        if (row.running(*this)) {
            skip_on_error([&] { (this->*row.stop)(); });
            break;
        }
    }
    skip_on_error([&] { Timer7.set_Enabled(false); });
    release_output_path();
    close_serial_ports();
    end_program();
    unloading_ = false;
}

void Form1::release_output_path() {
    if (io_mode == testctl::IO_MODE_GPIO) {
        skip_on_error([&] { (void)output_providers.board->lib_uninitialize(); });
    } else if (io_mode == testctl::IO_MODE_PARPORT) {
        skip_on_error([&] { output_providers.port->shutdown(); });
    }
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
