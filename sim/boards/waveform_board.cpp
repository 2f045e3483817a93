#include "sim/boards/waveform_board.h"

#include <algorithm>
#include <cmath>

#include "sim/boards/board_timing.h"

namespace sim {

using namespace zlink;

WaveformBoard::WaveformBoard(Rig& rig) : BoardModel(Board::Wave, rig) {}

void WaveformBoard::on_command(float code, std::span<const float> params, std::int64_t) {
    // Parameter words outside what the output can do are clamped, as the firmware would.
    const auto level = [&](std::size_t i) {
        const double v = i < params.size() ? params[i] : 0.0;
        return std::isfinite(v) ? std::clamp(v, 0.0, static_cast<double>(AMPLITUDE_MAX)) : 0.0;
    };
    if (code == WAVE_SET_PT_FREQUENCY) pt_ratio_ready();
    if (code == WAVE_SET_AMPLITUDE) {
        rig().amplitude = level(0);
        rig().output_on = true;
    } else if (code == WAVE_SET_FREQUENCY || code == WAVE_SET_PT_FREQUENCY) {
        if (!params.empty() && std::isfinite(params[0]) && params[0] > 0.0f) {
            rig().frequency = params[0];
        }
    } else if (code == WAVE_START_RATIO_STAGE) {
        // The output switches over to the ratio-error stage and reports when it is ready.
        emit(WAVE_ERROR_STAGE_READY, kErrorStageReadyMs);
    } else if (code == WAVE_START_POLARITY) {
        rig().polarity_drive = level(0);
    } else if (code == WAVE_SETUP_BURDEN) {
        if (rig().sequences.burden_ready == ReadyFrom::Waveform) {
            emit(WAVE_BURDEN_READY, kBurdenSettleMs);
        }
    } else if (code == WAVE_SELECT_PT_RATIO) {
        rig().pt_primary_drive = rig().sequences.pt_primary_volts;
    } else if (code == WAVE_DC_STAGE_DONE) {
        if (rig().dc_stage_done) rig().dc_stage_done();
    } else if (code == WAVE_OUTPUT_OFF || code == WAVE_STOP_EXCITATION ||
               code == WAVE_STOP_BURDEN || code == WAVE_STOP_PT || code == WAVE_TEST_END) {
        output_off();
    }
}

void WaveformBoard::pt_ratio_ready() {
    if (rig().sequences.pt_ready != ReadyFrom::Waveform || rig().pt_primary_drive <= 0.0) return;
    emit(WAVE_PT_READY, kPtSettleMs);
    if (rig().sequences.pt_primary_marker) {
        emit_sequence({WAVE_MARK_PT_PRIMARY_VOLTAGE, static_cast<float>(rig().pt_primary_drive)},
                      kPtSettleMs + kWordTimeMs);
    }
}

void WaveformBoard::output_off() {
    cancel_pending();
    rig().output_on = false;
    rig().amplitude = 0.0;
    rig().polarity_drive = 0.0;
    rig().pt_primary_drive = 0.0;
}

}  // namespace sim
