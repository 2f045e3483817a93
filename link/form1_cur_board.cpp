// Form1: the current board's receive handler, a frame of blocks. A word passes the blocks in
// this fixed order until one ends it; a block that acted on the word without ending it passes
// it on, so a value taken by an early block may still act as a code further on. A block acts
// only at the steps of the dialogue its row names; at any other step the word passes it by.

#include "app/form1.h"
#include "link/dialogue.h"
#include "link/link_codes.h"

namespace app {

namespace {

using zlink::Step;
using zlink::Steps;

struct BlockRow {
    bool (Form1::*block)();
    Steps steps;
};

const BlockRow kCurrentBoardBlocks[] = {
    {&Form1::cur_identity_block, Steps::always()},
    {&Form1::cur_regulation_block, {Step::RatioSteps}},
    {&Form1::cur_handover_block, Steps::during_any_test()},
    // The current board's alarms act at every step, as the waveform board's do.
    {&Form1::cur_inductance_block, Steps::always()},
    {&Form1::cur_dc_check_block, {Step::DcStage}},
    {&Form1::cur_start_ack_block, {Step::StartAck}},
    {&Form1::cur_pt_ready_block, {Step::PtRatio}},
    {&Form1::cur_burden_ready_block, {Step::Burden}},
    {&Form1::cur_burden_current_block, {Step::Burden}},
    {&Form1::cur_ignored_marker_block, Steps::always()},
    {&Form1::cur_polarity_block, {Step::Polarity}},
    {&Form1::cur_current_zero_block, Steps::always()},
    // Always ends the word; its branches each name their own steps.
    {&Form1::cur_final_chain, Steps::always()},
};

}  // namespace

void Form1::MSComm4_OnComm() {
    try {
        if (!receive_head(MSComm4, link_state.current)) return;
        for (const BlockRow& row : kCurrentBoardBlocks) {
            if (!board_word_accepted(row.steps)) continue;
            if ((this->*row.block)()) return;
        }
    } catch (const vb::RuntimeError& error) {
        // The word is abandoned where it failed and stays in the received word.
        receive_error_path(error, " 电流,错误码 ");
    }
}

}  // namespace app
