// Form1: the current board's ready codes of the burden and PT tests, which hand the
// measurement over to the voltage board, and the burden current that the burden result is
// divided by. Every word goes on to the later blocks.

#include <vector>

#include "app/form1.h"
#include "link/link_codes.h"
#include "link/marker.h"
#include "platform/runtime.h"

namespace app {

namespace {

using namespace zlink;

// Each word after the link gap, all to the voltage board.
void send_to_voltage_board(Form1& f, std::initializer_list<float> words) {
    std::vector<TimedWord> timed;
    for (float word : words) timed.push_back({LINK_GAP_MS, PORT_VOLT, word});
    f.send_words(timed);
}

}  // namespace

bool Form1::cur_pt_ready_block() {
    if (link_state.current.value == CUR_PT_READY) {
        send_to_voltage_board(*this, {VOLT_SET_FREQUENCY, pt_freq, VOLT_MEASURE_SENSE});
    }
    return false;
}

bool Form1::cur_burden_ready_block() {
    if (link_state.current.value == CUR_BURDEN_READY) {
        send_to_voltage_board(*this, {VOLT_SET_FREQUENCY, link_state.burden_freq,
                                      VOLT_SELECT_BURDEN, VOLT_MEASURE_LOAD});
    }
    return false;
}

bool Form1::cur_burden_current_block() {
    CurrentBoardReceive& rx = link_state.current;
    if (marker_step(rx.value, CUR_MARK_BURDEN_CURRENT, rx.burden_current_marker) ==
        MarkerStep::Value) {
        link_state.fzzkdl = rx.value;
    }
    return false;
}

}  // namespace app
