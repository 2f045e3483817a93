// Form1: the current board's receive handler, a frame of twelve blocks. A word passes the
// blocks in this fixed order until one ends it; a block that acted on the word without ending
// it passes it on, so a value taken by an early block may still act as a code further on.

#include "app/form1.h"
#include "link/link_codes.h"

namespace app {

namespace {

using Block = bool (Form1::*)();

constexpr Block kCurrentBoardBlocks[] = {
    &Form1::cur_identity_block,       &Form1::cur_regulation_block,
    &Form1::cur_handover_block,       &Form1::cur_inductance_block,
    &Form1::cur_start_ack_block,      &Form1::cur_pt_ready_block,
    &Form1::cur_burden_ready_block,   &Form1::cur_burden_current_block,
    &Form1::cur_ignored_marker_block, &Form1::cur_polarity_block,
    &Form1::cur_current_zero_block,   &Form1::cur_final_chain,
};

}  // namespace

void Form1::MSComm4_OnComm() {
    try {
        if (!receive_head(MSComm4, link_state.current)) return;
        for (Block block : kCurrentBoardBlocks) {
            if ((this->*block)()) return;
        }
    } catch (const vb::RuntimeError& error) {
        // The word is abandoned where it failed and stays in the received word.
        receive_error_path(error, " 电流,错误码 ");
    }
}

}  // namespace app
