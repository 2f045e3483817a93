// Form1: the last block of the current board's frame, a chain tried in order whose every
// branch ends the word: ratio steps, the end of the excitation curve, the DC current, the curve
// stream and the relay to the voltage board.

#include <cmath>

#include "app/form1.h"
#include "link/link_codes.h"
#include "link/marker.h"
#include "link/reading.h"
#include "platform/runtime.h"
#include "vb/vb.h"

namespace app {

namespace {

using zlink::Step;
using zlink::Steps;

struct BranchRow {
    bool (Form1::*branch)();
    Steps steps;
};

const BranchRow kFinalChain[] = {
    {&Form1::cur_ratio_step_branches, {Step::RatioSteps}},
    {&Form1::cur_curve_end_branches, {Step::Curve}},
    {&Form1::cur_dc_current_branches, {Step::DcStage}},
    {&Form1::cur_curve_stream_branches, {Step::Curve}},
    {&Form1::cur_relay_to_volt_branch, Steps::during_any_test()},
};

}  // namespace

bool Form1::cur_final_chain() {
    for (const BranchRow& row : kFinalChain) {
        if (!board_word_accepted(row.steps)) continue;
        if ((this->*row.branch)()) break;
    }
    link_state.current.value = 0;
    return true;
}

bool Form1::cur_curve_end_branches() {
    zlink::CurrentBoardReceive& rx = link_state.current;
    switch (zlink::marker_step(rx.value, zlink::CUR_MARK_CURVE_END, rx.stream.curve_end_marker)) {
        case zlink::MarkerStep::Code:
            rx.stream.open = 0;
            return true;
        case zlink::MarkerStep::Value:
            rx.stream.open = 0;
            rx.stream.word_count = 0;
            uin_single = zlink::sample_value(rx.value);
            excitation_data_ready = 1;
            cur_curve_end(rx.value);
            return true;
        case zlink::MarkerStep::None:
            return false;
    }
    return false;
}

bool Form1::cur_curve_stream_branches() {
    zlink::CurveStream& stream = link_state.current.stream;
    const float word = link_state.current.value;
    if (word == zlink::CUR_CURVE_BEGIN) {
        stream.open = 1;
        return true;
    }
    if (stream.open != 1) return false;
    // One stream word: its position in the seven-word point record, then the point it fills.
    stream.word_count = vb::CInt(stream.word_count + 1.0);
    const int position = stream.word_count % zlink::CurveStream::kWordsPerPoint;
    const int slot = position == 0 ? zlink::CurveStream::kWordsPerPoint - 1 : position - 1;
    const int point = stream.point_index[static_cast<std::size_t>(slot)];
    if (point > zlink::CurveStream::kLastPoint) vb::raise(vb::kSubscriptOutOfRange);
    const auto at = static_cast<std::size_t>(point);
    const float value = std::fabs(zlink::sample_value(word));
    switch (slot) {
        case 0:
            exc_ipeak[at] = value;
            break;
        case 1:
            exc_irms[at] = value;
            break;
        case 2:
            exc_urms[at] = value;
            break;
        case 3:
            exc_remanence[at] = value;
            break;
        default:
            break;  // positions 5 to 7 are counted, not used
    }
    stream.point_index[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(point + 1);
    return true;
}

bool Form1::cur_relay_to_volt_branch() {
    if (link_state.current.value != zlink::CUR_RELAY_TO_VOLT) return false;
    send_after_pause(zlink::LINK_VOLT_TRIGGER_MS, zlink::PORT_VOLT, zlink::VOLT_TRIGGER);
    return true;
}

}  // namespace app
