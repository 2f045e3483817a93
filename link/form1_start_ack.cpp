// Form1: the current board's acknowledgement of a start pair, and the starts it carries out:
// the excitation run, the burden test and the PT polarity-ratio test.

#include "app/form1.h"
#include "link/dc_stage.h"
#include "link/link_codes.h"
#include "platform/runtime.h"
#include "vb/vb.h"

namespace app {

namespace {

using namespace zlink;

void gap(int ms = LINK_GAP_MS) {
    platform::runtime().sleep(ms);
}

}  // namespace

bool Form1::cur_start_ack_block() {
    CurrentBoardReceive& cur = link_state.current;
    if (cur.value == CUR_INTERFERENCE_DONE) {
        cur.start_ack_marker = 1;
        return false;
    }
    if (cur.start_ack_marker != 1) return false;
    // The two words after the acknowledgement code are counted, not read.
    cur.start_ack_count = vb::CInt(cur.start_ack_count + 1.0);
    if (cur.start_ack_count != 2) return false;
    if (excitation_start_pending == 1) {
        carry_out_excitation_run();
    } else if (burden_start_pending == 1) {
        carry_out_burden_start();
    } else if (pt_start_pending == 1) {
        carry_out_pt_start();
    }
    return false;
}

void Form1::carry_out_excitation_run() {
    link_state.current.start_ack_marker = 0;
    curve_view.user_count = curve_view.user5_count = curve_view.user10_count = 0;
    StatusBar1.Panels(1).set_Text("直阻...");
    for (int tab : tabs_locked_by_excitation_run(SSTab1.Tab())) SSTab1.set_TabEnabled(tab, false);
    Command28.set_Enabled(true);
    Command28.set_Caption("添加(" + std::to_string(curve_view.user_count) + ")");
    MSFlexGrid3.set_Enabled(false);
    for (forms::Control* control :
         std::initializer_list<forms::Control*>{&Command7, &Command8, &Text8, &Text9, &Label8[0],
                                                &Label8[1], &Command28, &Command31}) {
        control->set_Visible(false);
    }
    for (forms::CommandButton* button : {&Command1, &Command2, &Command3, &Command4}) {
        button->set_Enabled(false);
    }
    Command5.set_Enabled(true);
    Command29[3].set_Enabled(false);
    CurveStream& stream = link_state.current.stream;
    stream.word_count = 0;
    stream.point_index = {};
    excitation_running = 1;

    gap();
    comsend(PORT_CUR, CUR_SET_EXCITATION_FREQUENCY);
    link_state.excitation_freq =
        static_cast<float>(vb::Val(pt_excitation_running == 1 ? Combo19.Text() : Combo8.Text()));
    gap();
    comsend(PORT_CUR, link_state.excitation_freq);
    const bool pt_page = SSTab1.Tab() == 5;
    gap();
    comsend(PORT_WAVE, WAVE_SETUP_BLOCK);
    for (float word : excitation_block(pt_page)) {
        gap();
        comsend(PORT_WAVE, word);
    }
    gap();
    comsend(PORT_CUR, CUR_START_EXCITATION_RUN);
    gap();
    comsend(PORT_WAVE, WAVE_START_EXCITATION_RUN);
}

void Form1::carry_out_burden_start() {
    link_state.current.start_ack_marker = 0;
    burden_running = 1;
    Text40.set_Text("");
    Text41.set_Text("");
    gap();
    comsend(PORT_CUR, CUR_SELECT_BURDEN);
    comsend(PORT_WAVE, WAVE_SELECT_BURDEN);
    gap();
    comsend(PORT_CUR, CUR_SET_BURDEN_FREQUENCY);
    comsend(PORT_WAVE, WAVE_SETUP_BURDEN);
    gap();
    link_state.burden_freq = static_cast<float>(vb::Val(Combo8.Text()));
    comsend(PORT_CUR, link_state.burden_freq);
    comsend(PORT_WAVE, link_state.burden_freq);
    for (float word : {0.1f, 1.0f, 11.0f, 50.0f}) {
        gap();
        comsend(PORT_WAVE, word);
    }
}

void Form1::carry_out_pt_start() {
    link_state.current.start_ack_marker = 0;
    gap();
    comsend(PORT_WAVE, WAVE_START_PT_CHECK);
    gap();
    comsend(PORT_VOLT, VOLT_SET_FREQUENCY);
    gap();
    comsend(PORT_VOLT, 50.0f);
    gap(SETTLE_MS);
    comsend(PORT_VOLT, VOLT_MEASURE_SENSE);
}

}  // namespace app
