// Form1: the identity time-out and the usage-minute timer.

#include "app/form1.h"
#include "app/modules.h"
#include "forms/errors.h"
#include "link/link_codes.h"
#include "platform/runtime.h"
#include "testctl/output_word.h"
#include "testctl/usage_log.h"

namespace app {

void Form1::write_output_word(std::uint8_t level) {
    // No test switches the output on while a board's port is not open: the words to that
    // board would be lost and nothing would ever end the test. The start fails instead, and
    // its event's end stops it and tells the operator.
    const bool boards_reachable = MSComm1.PortOpen() && MSComm2.PortOpen() && MSComm4.PortOpen();
    const bool switches_on =
        level != testctl::OUTPUT_WORD_IDLE && level != testctl::OUTPUT_WORD_STARTUP;
    if (switches_on && !boards_reachable) vb::raise(forms::err::kPortNotOpen);
    if (switches_on && alarm_word_waiting()) {
        // A board's alarm waits to be handled: the output never goes on for a test it is about
        // to end, whoever starts it (an operator's click that overtook the alarm, a step or an
        // item a handler chains). The handler ends here with the output idle; the alarm then
        // runs as its own event and stops what runs. A start refused before it set anything
        // running takes its running look back.
        if (!any_test_runs()) idle_look();
        cut_handler();
    }
    testctl::write_output_word(io_mode, output_providers, level);
}

void Form1::Timer6_Timer() {
    Timer6.set_Enabled(false);
    write_output_word(testctl::OUTPUT_WORD_IDLE);
    yjbm = zlink::MODEL_UNSUPPORTED;
}

void Form1::Timer7_Timer() {
    testctl::UsageLog(app_path).count_minute(platform::runtime().local_now());
}

}  // namespace app
