#include "sim/boards/current_board.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "sim/boards/board_timing.h"
#include "sim/boards/ratio_sample.h"

namespace sim {

using namespace zlink;

CurrentBoard::CurrentBoard(Rig& rig, CurrentBoardSettings settings)
    : BoardModel(Board::Cur, rig), settings_(settings) {
    rig.dc_stage_done = [this] { report_dc_check(); };
}

void CurrentBoard::on_command(float code, std::span<const float> params, std::int64_t now_ms) {
    if (code == CUR_QUERY_MODEL) {
        if (settings_.model_word) {
            emit_sequence({CUR_MODEL_REPLY, *settings_.model_word}, settings_.identity_reply_ms);
        }
    } else if (code == CUR_INTERFERENCE_START_1) {
        start_1_at_ = now_ms;
    } else if (code == CUR_INTERFERENCE_START_2) {
        acknowledge_start(now_ms);
    } else if (code == CUR_SET_EXCITATION_FREQUENCY) {
        set_excitation_frequency(params);
    } else if (code == CUR_START_EXCITATION_RUN) {
        start_excitation_run();
    } else if (code == CUR_START_DEMAG) {
        play_curve();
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
    if (!paired || !settings_.acknowledges_starts) return;
    emit_sequence(
        {CUR_INTERFERENCE_DONE, settings_.interference_volts, settings_.interference_amps},
        kInterferenceMeasureMs);
}

void CurrentBoard::set_excitation_frequency(std::span<const float> params) {
    // A frequency the output cannot drive (none, zero, negative, not finite) leaves the one set
    // before, as the waveform board does with its own frequency word.
    if (!params.empty() && std::isfinite(params[0]) && params[0] > 0.0f) {
        excitation_frequency_ = params[0];
    }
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

void CurrentBoard::start_excitation_run() {
    // The DC current first; the voltage board measures the winding when it is relayed to.
    dc_stage_ = true;
    rig().dc_current = settings_.dc_current_amps;
    emit_sequence({CUR_MARK_DC_CURRENT, static_cast<float>(settings_.dc_current_amps)},
                  kDcSettleMs);
    emit(CUR_RELAY_TO_VOLT, kDcSettleMs + kDcRelayMs);
}

void CurrentBoard::report_dc_check() {
    // The program closed the DC voltage stage: the check current tells the load's inductance.
    if (!dc_stage_) return;
    dc_stage_ = false;
    rig().dc_current = 0.0;
    const double check = settings_.dc_current_amps / settings_.dc_check_ratio;
    emit_sequence({CUR_MARK_DC_CHECK_CURRENT, static_cast<float>(check)}, kDcCheckMs);
}

void CurrentBoard::play_curve() {
    // After the demagnetisation the curve, highest point first: seven words per point (peak
    // and rms current, rms voltage, remanence and three words the program does not use), then
    // the end marker and the index of the last point. The core is driven at the frequency the
    // program set: it keeps its flux, so the voltages (the knee's too) grow with the frequency
    // while the magnetising current and the remanence at a given flux stay as they were.
    const DeviceUnderTest& dut = rig().dut;
    const ExcitationCurve& core =
        dut.type == DeviceUnderTest::Type::Ct ? dut.ct.core : dut.pt.secondary_core;
    const double f = excitation_frequency_.value_or(core.rated_frequency);
    const int n = std::max(settings_.curve_points, 0);
    std::vector<float> words{CUR_CURVE_BEGIN};
    for (int i = 0; i < n; ++i) {
        const double volts = core.knee_at(f) * 1.4 * std::pow(0.8, i);
        const double irms = core.magnetising_current(volts, f);
        const double crest =
            volts > core.knee_at(f) ? 1.414 * (1.0 + volts / core.knee_at(f)) : 1.4142;
        words.insert(
            words.end(),
            {static_cast<float>(irms * crest), static_cast<float>(irms), static_cast<float>(volts),
             static_cast<float>(core.remanent_flux(volts, f)), 0.0f, 0.0f, 0.0f});
    }
    words.push_back(CUR_MARK_CURVE_END);
    words.push_back(static_cast<float>(n - 1));
    std::int64_t delay = settings_.demag_ms;
    for (float word : words) {
        emit(word, delay);
        delay += kWordTimeMs;
    }
}

void CurrentBoard::stop() {
    cancel_pending();
    rig().burden_current = 0.0;
    start_1_at_.reset();
    dc_stage_ = false;
    rig().dc_current = 0.0;
}

}  // namespace sim
