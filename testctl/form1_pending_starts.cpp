// Form1: the state a start request resets, and the excitation run that the PT excitation test
// and the automatic sequence hand over to.

#include "app/form1.h"

namespace app {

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
