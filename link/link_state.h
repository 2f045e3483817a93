#pragma once
// The link's own state on the main window: what each board's receive handler read last, the
// markers that say what a board's next word is, and the values the handlers keep for the
// sequence that follows.

#include <array>
#include <cstdint>
#include <vector>

#include "eval/ratio_stage_data.h"

namespace zlink {

// One port's last read: the bytes the read returned and the word in their first four bytes.
struct ReceivedWord {
    std::vector<std::uint8_t> bytes;
    float value = 0;
};

// Waveform board (MSComm1, COM3).
struct WaveBoardReceive : ReceivedWord {
    // 1 after WAVE_MARK_PT_PRIMARY_VOLTAGE: the next word is the PT primary voltage.
    std::int16_t pt_primary_marker = 0;
};

// Voltage board (MSComm2, COM2).
struct VoltageBoardReceive : ReceivedWord {};

// The excitation-curve stream of the current board: seven words per point, at most 35 points.
struct CurveStream {
    static constexpr int kWordsPerPoint = 7;
    static constexpr int kLastPoint = 34;
    std::int16_t open = 0;        // 1 between CUR_CURVE_BEGIN and CUR_MARK_CURVE_END
    std::int16_t word_count = 0;  // stream words since the run began or the last count word
    // Per position 1..7 of a point record (index 0..6): the point its next word fills.
    std::array<std::int16_t, kWordsPerPoint> point_index{};
    std::int16_t curve_end_marker = 0;  // 1 after CUR_MARK_CURVE_END: the next word is the count
};

// Current board (MSComm4, COM4).
struct CurrentBoardReceive : ReceivedWord {
    // 1 after the model reply code: the board's next word is the model code.
    std::int16_t identity_marker = 0;
    // 1 after CUR_MARK_IGNORED: the next word is taken and has no effect.
    std::int16_t ignored_marker = 0;
    // 1 after CUR_MARK_BURDEN_CURRENT: the next word is the burden current.
    std::int16_t burden_current_marker = 0;
    CurveStream stream;
};

// One kind of sample the current board reports behind a marker code: the marker, and the next
// free index of its array.
struct SampleMarker {
    std::int16_t marker = 0;
    std::int16_t count = 0;
};

// The ratio stage: its progress, the samples with their markers and the regulation's samples.
struct RatioStageState {
    std::int16_t stage = 0;            // 2 once the ratio stage runs
    std::int16_t step = 0;             // ratio step counter
    std::int16_t bbisndy_count = 0;    // secondary-voltage samples taken
    std::int16_t bbisndl_count = 0;    // step-current samples taken
    std::int16_t summary_pending = 0;  // 1 when the evaluation left a ratio for the summary

    // The measured samples (levels, amplitudes sent, currents, phase times, voltages).
    eval::RatioStageData data;
    // Step samples: current (its count is bbisndl_count above), first and second phase time.
    std::int16_t bbisndl_marker = 0;
    SampleMarker step_time_1;  // into data.bbisnuixwtime
    SampleMarker step_time_2;  // into data.bbisndlgltime

    // Regulation samples, one per regulated step: current and the two phase times.
    std::array<float, 10> bbisnccdl{};
    std::array<float, 10> bbisnuixwcctime{};
    std::array<float, 10> bbisndlglcctime{};
    SampleMarker reg_current;  // into bbisnccdl
    SampleMarker reg_time_1;   // into bbisnuixwcctime
    SampleMarker reg_time_2;   // into bbisndlglcctime
    float regulation_emf = 0;  // EMF of the last regulation sample [V]
};

struct LinkState {
    WaveBoardReceive wave;
    VoltageBoardReceive voltage;
    CurrentBoardReceive current;

    // 1 when the waveform board announced the handover itself: the current board's own
    // handover report is then not passed back to it.
    std::int16_t wave_handover_seen = 0;
    // Supply level of the output: 0 until the demagnetisation set-up first uses it (then 8); a
    // supply-capacity alarm at 8 lowers it to 4. It never rises again while the program runs.
    std::int16_t output_power_level = 0;
    // 1 from the start of the ratio-error stage until the voltage board's zero reading.
    std::int16_t zero_offset_pending = 0;

    float test_freq = 0;             // frequency word of the ratio-error stage (51.28 or 62.5)
    float burden_freq = 0;           // measuring-frequency word of the burden test
    float pt_primary_voltage = 0;    // PT primary voltage (volts); 120 on WAVE_PT_READY
    float pt_secondary_voltage = 0;  // PT secondary voltage (volts)
    float fzzkdy = 0;                // burden voltage (V)
    float fzzkdl = 0;                // burden current (A)
    float coarse_ratio = 0;          // ratio of the last fast ratio test

    RatioStageState ratio;
};

}  // namespace zlink
