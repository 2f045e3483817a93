#include "sim/boards/current_board.h"

#include "sim/boards/board_timing.h"
#include "sim/boards/ratio_sample.h"

namespace sim {

using namespace zlink;

CurrentBoard::CurrentBoard(Rig& rig, CurrentBoardSettings settings)
    : BoardModel(Board::Cur, rig), settings_(settings) {}

void CurrentBoard::on_command(float code, std::span<const float> /*params*/, std::int64_t now_ms) {
    if (code == CUR_QUERY_MODEL) {
        if (settings_.model_word) {
            emit_sequence({CUR_MODEL_REPLY, *settings_.model_word}, settings_.identity_reply_ms);
        }
    } else if (code == CUR_INTERFERENCE_START_1) {
        start_1_at_ = now_ms;
    } else if (code == CUR_INTERFERENCE_START_2) {
        acknowledge_start(now_ms);
    } else if (code == CUR_START_POLARITY) {
        report_polarity();
    } else if (code == CUR_SET_BURDEN_FREQUENCY) {
        drive_burden();
    } else if (code == CUR_SET_PT_FREQUENCY) {
        pt_ratio_ready();
    } else if (code == CUR_MEASURE_RATIO_STEP) {
        report_ratio_sample(true);
    } else if (code == CUR_NEXT_SAMPLE) {
        report_ratio_sample(false);
    } else if (code == CUR_STOP_EXCITATION || code == CUR_STOP_RATIO_STAGE ||
               code == CUR_STOP_BURDEN || code == CUR_STOP_PT) {
        stop();
    }
}

void CurrentBoard::acknowledge_start(std::int64_t now_ms) {
    // Only the pair starts the measurement: the second word alone, or one that comes long
    // after the first, is not a start request.
    const bool paired =
        start_1_at_ && now_ms - *start_1_at_ <= kInterferencePairWindowMs && now_ms >= *start_1_at_;
    start_1_at_.reset();
    if (!paired) return;
    emit_sequence(
        {CUR_INTERFERENCE_DONE, settings_.interference_volts, settings_.interference_amps},
        kInterferenceMeasureMs);
}

void CurrentBoard::report_polarity() {
    // The waveform board's polarity pulse drives the primary side; the sign of what comes back
    // on the secondary tells the polarity. No pulse or no connection: no polarity.
    float result = CUR_POLARITY_NONE;
    if (rig().polarity_drive > 0.0) {
        const Wiring w = rig().dut.wiring();
        if (w == Wiring::Correct) result = CUR_POLARITY_SUBTRACTIVE;
        if (w == Wiring::Reversed) result = CUR_POLARITY_ADDITIVE;
    }
    emit(result, kPolarityMeasureMs);
}

void CurrentBoard::drive_burden() {
    // The set drives its test current into the secondary circuit; an open circuit carries none.
    const bool open = rig().dut.wiring() == Wiring::Open;
    rig().burden_current = open ? 0.0 : rig().sequences.burden_test_amps;
    std::int64_t at = emit_sequence(
        {CUR_MARK_BURDEN_CURRENT, static_cast<float>(rig().burden_current)}, kBurdenSettleMs);
    if (rig().sequences.burden_ready == ReadyFrom::Current)
        emit(CUR_BURDEN_READY, at + kWordTimeMs);
}

void CurrentBoard::pt_ratio_ready() {
    if (rig().sequences.pt_ready == ReadyFrom::Current) emit(CUR_PT_READY, kPtSettleMs);
}

void CurrentBoard::report_ratio_sample(bool regulation) {
    // A new step level is regulated first; the sample at the corrected level ends the step.
    const Rig& r = rig();
    if (r.dut.type != DeviceUnderTest::Type::Ct) return;
    const double amplitude = r.output_on ? r.amplitude : 0.0;
    const RatioSample s = ratio_sample(r.dut.ct, amplitude, r.frequency);
    if (regulation) {
        emit_sequence({CUR_MARK_REG_CURRENT, s.current, CUR_MARK_REG_TIME_1, s.time_1,
                       CUR_MARK_REG_TIME_2, s.time_2, CUR_REGULATION_STEP},
                      kRatioSampleMs);
    } else {
        emit_sequence({CUR_MARK_STEP_CURRENT, s.current, CUR_MARK_STEP_TIME_1, s.time_1,
                       CUR_MARK_STEP_TIME_2, s.time_2, CUR_RATIO_STEP_DONE},
                      kRatioSampleMs);
    }
}

void CurrentBoard::stop() {
    cancel_pending();
    rig().burden_current = 0.0;
    start_1_at_.reset();
}

}  // namespace sim
