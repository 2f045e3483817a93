// Form1: the dialogue with the boards: the step the running test stands at, moved on by the
// starts and the sequence and ended by every stop, alarm and watchdog, and what the link keeps
// of a run between the boards' words, forgotten at the start and at the end of a run, so that a
// word of a run that was cut off is never taken by the next one. Ending the dialogue also
// disarms the watchdogs that guard it, so that none acts on a test that has ended; the running
// and pending flags stay for the stop that follows, which ends the test itself.

#include "app/form1.h"
#include "platform/runtime.h"

namespace app {

void Form1::expect_words_of(zlink::Step step) {
    link_state.step = step;
}

void Form1::end_dialogue() {
    disarm_dialogue_watchdogs();
    link_state.step = zlink::Step::Idle;
    // Whatever ended the dialogue, no cut waits for a message of it any more: the next run's
    // words are never held back for it.
    link_state.cut_at_message_end = false;
    note_dialogue_ended();
    forget_pending_run_words();
}

bool Form1::board_word_accepted(zlink::Steps served) const {
    return zlink::accepts(served, link_state.step);
}

void Form1::forget_pending_run_words() {
    zlink::CurrentBoardReceive& cur = link_state.current;
    cur.stream.open = 0;
    cur.stream.curve_end_marker = 0;
    cur.dc_current_marker = 0;
    cur.dc_check_marker = 0;
    cur.burden_current_marker = 0;
    cur.ignored_marker = 0;
    cur.start_ack_marker = 0;
    zlink::VoltageBoardReceive& volt = link_state.voltage;
    volt.ratio_secondary_marker = 0;
    volt.ratio_primary_marker = 0;
    volt.sense_voltage_marker = 0;
    volt.load_voltage_marker = 0;
    volt.total_voltage_marker = 0;
    volt.rct_voltage_marker = 0;
    link_state.wave.pt_primary_marker = 0;
    zlink::RatioStageState& ratio = link_state.ratio;
    for (zlink::SampleMarker* kind : {&ratio.reg_current, &ratio.reg_time_1, &ratio.reg_time_2,
                                      &ratio.step_time_1, &ratio.step_time_2}) {
        kind->marker = 0;
    }
    ratio.bbisndl_marker = 0;
}

}  // namespace app
