// Form1: the state a start request resets, whether the automatic sequence may start its next
// item, and the excitation run that the PT excitation test and the automatic sequence hand over to.

#include "app/form1.h"

namespace app {

bool Form1::next_item_may_start() {
    // The stop or alarm that came while the last item ended runs next as its own event and
    // ends the sequence: starting the next item first would switch the output on for a test
    // that is already being stopped.
    return auto_running == 1 && !stop_or_alarm_waiting();
}

void Form1::excitation_family_start() {
    Command4_Click();
}

void Form1::reset_start_acknowledgement() {
    link_state.current.start_ack_marker = 0;
    link_state.current.start_ack_count = 0;
}

void Form1::reset_pt_readings() {
    link_state.volt.pt_read_phase = 0;
}

}  // namespace app
