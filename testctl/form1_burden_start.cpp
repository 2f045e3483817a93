// Form1: the burden start. It asks the current board for the interference measurement and
// waits for its acknowledgement; the measurement itself runs in the receive handlers, which
// end it through the burden stop.

#include "app/form1.h"
#include "link/link_codes.h"
#include "platform/runtime.h"
#include "testctl/output_word.h"
#include "testctl/usage_log.h"

namespace app {

void Form1::Command17_Click() {
    running_look();
    write_output_word(testctl::OUTPUT_WORD_TEST);
    log_test_start(testctl::USAGE_SECTION_MANUAL, "CTFZZK", "CTFZZK");
    clear_serial_input();
    StatusBar1.Panels(1).set_Text("负载阻抗...");
    burden_start_pending = 1;
    // A current of an earlier run must not stand for this one's.
    link_state.fzzkdl = 0;
    set_tabs_enabled({0, 2, 1, 4, 5, 6, 7}, false);
    Command17.set_Enabled(false);
    Command18.set_Enabled(true);
    Command29[1].set_Enabled(false);
    send_start_request();
}

void Form1::send_start_request() {
    reset_start_acknowledgement();
    expect_words_of(zlink::Step::StartAck);
    send_after_pause(zlink::SETTLE_MS, zlink::PORT_CUR, zlink::CUR_INTERFERENCE_START_1);
    send_after_gap(zlink::PORT_CUR, zlink::CUR_INTERFERENCE_START_2);
    Timer3.set_Enabled(true);
}

}  // namespace app
