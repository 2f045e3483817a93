// Form1: what the link keeps of a run between the boards' words, forgotten at the start and at
// the stop of an excitation run, so that a word of a run that was cut off is never taken by the
// next one.

#include "app/form1.h"

namespace app {

void Form1::forget_pending_run_words() {
    zlink::CurrentBoardReceive& cur = link_state.current;
    cur.stream.open = 0;
    cur.stream.curve_end_marker = 0;
    cur.dc_current_marker = 0;
    cur.dc_check_marker = 0;
    zlink::VoltageBoardReceive& volt = link_state.voltage;
    volt.total_voltage_marker = 0;
    volt.rct_voltage_marker = 0;
}

}  // namespace app
