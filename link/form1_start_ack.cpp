// Form1: the current board's acknowledgement of a start pair, and the starts it carries out:
// the excitation run, the burden test and the PT polarity-ratio test.

#include <vector>

#include "app/form1.h"
#include "link/dc_stage.h"
#include "link/link_codes.h"
#include "platform/runtime.h"
#include "vb/vb.h"

namespace app {

namespace {

using namespace zlink;

}  // namespace

bool Form1::cur_start_ack_block() {
    CurrentBoardReceive& cur = link_state.current;
    if (cur.value == CUR_INTERFERENCE_DONE) {
        cur.start_ack_marker = 1;
        return false;
    }
    if (cur.start_ack_marker != 1) return false;
    // The two words after the acknowledgement code are counted, not read. The second ends the
    // acknowledgement: the count stops at 2 (the watchdog reads it) and never runs on.
    cur.start_ack_count = static_cast<std::int16_t>(cur.start_ack_count + 1);
    if (cur.start_ack_count != 2) return false;
    cur.start_ack_marker = 0;
    expect_words_of(Step::Idle);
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
    expect_words_of(Step::DcStage);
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

    link_state.excitation_freq =
        static_cast<float>(vb::Val(pt_excitation_running == 1 ? Combo19.Text() : Combo8.Text()));
    const bool pt_page = SSTab1.Tab() == 5;
    std::vector<TimedWord> words = {
        {LINK_GAP_MS, PORT_CUR, CUR_SET_EXCITATION_FREQUENCY},
        {LINK_GAP_MS, PORT_CUR, link_state.excitation_freq},
        {LINK_GAP_MS, PORT_WAVE, WAVE_SETUP_BLOCK},
    };
    for (float word : excitation_block(pt_page)) words.push_back({LINK_GAP_MS, PORT_WAVE, word});
    words.push_back({LINK_GAP_MS, PORT_CUR, CUR_START_EXCITATION_RUN});
    words.push_back({LINK_GAP_MS, PORT_WAVE, WAVE_START_EXCITATION_RUN});
    send_words(words);
}

void Form1::carry_out_burden_start() {
    expect_words_of(Step::Burden);
    burden_running = 1;
    // The burden's boxes and its reading kept for the report start empty: a report never
    // carries an earlier test's burden.
    link_state.burden_measured = {};
    Text40.set_Text("");
    Text41.set_Text("");
    link_state.burden_freq = static_cast<float>(vb::Val(Combo8.Text()));
    const float freq = link_state.burden_freq;
    const TimedWord words[] = {
        {LINK_GAP_MS, PORT_CUR, CUR_SELECT_BURDEN},
        {0, PORT_WAVE, WAVE_SELECT_BURDEN},
        {LINK_GAP_MS, PORT_CUR, CUR_SET_BURDEN_FREQUENCY},
        {0, PORT_WAVE, WAVE_SETUP_BURDEN},
        {LINK_GAP_MS, PORT_CUR, freq},
        {0, PORT_WAVE, freq},
        {LINK_GAP_MS, PORT_WAVE, 0.1f},
        {LINK_GAP_MS, PORT_WAVE, 1.0f},
        {LINK_GAP_MS, PORT_WAVE, 11.0f},
        {LINK_GAP_MS, PORT_WAVE, 50.0f},
    };
    send_words(words);
}

void Form1::carry_out_pt_start() {
    expect_words_of(Step::PtResidual);
    const TimedWord words[] = {
        {LINK_GAP_MS, PORT_WAVE, WAVE_START_PT_CHECK},
        {LINK_GAP_MS, PORT_VOLT, VOLT_SET_FREQUENCY},
        {LINK_GAP_MS, PORT_VOLT, 50.0f},
        {SETTLE_MS, PORT_VOLT, VOLT_MEASURE_SENSE},
    };
    send_words(words);
}

}  // namespace app
