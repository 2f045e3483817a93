#pragma once
// The link's own state on the main window: what each board's receive handler read last, the
// markers that say what a board's next word is, and the values the handlers keep for the
// sequence that follows.

#include <array>
#include <cstdint>
#include <vector>

#include "eval/ratio_stage_data.h"
#include "link/dialogue.h"
#include "link/send_rules.h"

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

// Voltage board (MSComm2, COM2): one marker per marker code (1 after the code: the board's next
// word is that code's value).
struct VoltageBoardReceive : ReceivedWord {
    std::int16_t ratio_secondary_marker = 0;  // VOLT_MARK_RATIO_SECONDARY
    std::int16_t ratio_primary_marker = 0;    // VOLT_MARK_RATIO_PRIMARY
    std::int16_t sense_voltage_marker = 0;    // VOLT_MARK_SENSE_VOLTAGE
    std::int16_t load_voltage_marker = 0;     // VOLT_MARK_LOAD_VOLTAGE
    std::int16_t total_voltage_marker = 0;    // VOLT_MARK_TOTAL_VOLTAGE
    std::int16_t rct_voltage_marker = 0;      // VOLT_MARK_RCT_VOLTAGE
};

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
    // Start acknowledgement: 1 after CUR_INTERFERENCE_DONE; the words counted since (2 completes
    // it).
    std::int16_t start_ack_marker = 0;
    std::int16_t start_ack_count = 0;
    // 1 after CUR_MARK_DC_CURRENT / CUR_MARK_DC_CHECK_CURRENT: the next word is that current.
    std::int16_t dc_current_marker = 0;
    std::int16_t dc_check_marker = 0;
    CurveStream stream;
};

// The DC winding-resistance stage of the excitation run.
struct WindingResistanceStage {
    float dc_current = 0;        // LiciRctdata: DC current through the winding (A), as received
    float dc_check_current = 0;  // the check current (A); a received 0 is kept as 0.0001
    float winding_volts = 0;     // Rctdy: DC voltage across the winding (V), absolute
    float total_volts = 0;       // TotalRctdy: total DC voltage of the loop (V), absolute
    float loop_resistance = 0;   // total loop resistance (ohm)
    // 1 once the voltage board answered in this stage: the DC-voltage watchdog then ends quietly.
    std::int16_t voltage_answered = 0;
};

// Values the voltage board's readings leave for the ratio and PT steps.
struct VoltageReadings {
    float czbbdyerci = 0;            // ratio secondary voltage, as received
    float primary_voltage = 0;       // ratio primary voltage (0 taken as 0.0001)
    float zero_offset_voltage = 0;   // zero reading of the ratio-error stage
    float coarse_ratio = 0;          // result of the fast ratio
    float pt_residual_voltage = 0;   // PT: residual voltage before the output
    std::int16_t pt_read_phase = 0;  // PT: readings taken in this test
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

// One reading of the burden test: the voltage with the current taken before it.
struct BurdenReading {
    float volts = 0;
    float amps = 0;
};

struct LinkState {
    // Where the running test's dialogue with the boards stands (link/dialogue.h).
    Step step = Step::Idle;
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
    // 1 once the operator was told that a port's full input buffer dropped words: told once.
    std::int16_t words_lost_told = 0;
    // 1 from the polarity pulse's VOLT_START_POLARITY until its VOLT_END_POLARITY: a stop ends
    // only a pulse that went out (the normal polarity of the sequence runs its ratio stage
    // first, its polarity step open).
    std::int16_t polarity_pulse_out = 0;
    // 1 while an alarm, a failed reading, a run-time error, a watchdog or a stray identity
    // reply ends the test: its stop tells no verdict, since the test did not finish.
    std::int16_t abnormal_end = 0;
    // 1 while a test ends because the output path refused its switch-on: its stop shows no end
    // message, the refusal's own message says why the test ended.
    std::int16_t end_message_withheld = 0;

    float test_freq = 0;             // frequency word of the ratio-error stage (51.28 or 62.5)
    float burden_freq = 0;           // measuring-frequency word of the burden test
    float pt_primary_voltage = 0;    // PT primary voltage (volts); 120 on WAVE_PT_READY
    float pt_secondary_voltage = 0;  // PT secondary voltage (volts)
    float fzzkdy = 0;                // burden voltage (V)
    float fzzkdl = 0;                // burden current (A)
    // The last burden reading, kept for the report after the stop has cleared the two above;
    // cleared with the test data (CHCL) and at each burden start.
    BurdenReading burden_measured;
    float coarse_ratio = 0;     // ratio of the last fast ratio test
    float excitation_freq = 0;  // frequency word of the excitation run
    // Winding resistance referred to 75 degC (ohm), set when the demagnetisation is set up.
    double rct_75 = 0;
    WindingResistanceStage dc;
    VoltageReadings volt;

    RatioStageState ratio;

    // The sender's view of each line: which set-up code's value words go out next.
    OutgoingWords wave_out{Board::Wave};
    OutgoingWords volt_out{Board::Volt};
    OutgoingWords cur_out{Board::Cur};
    // A stop, an alarm or the program's end came inside a message: the output is idle, and the
    // handler is cut once the values still owed have gone out.
    bool cut_at_message_end = false;
    // The handler (by the event gate's number) in which the dialogue last ended: that handler
    // sends no driving word any more until a start opens a new dialogue.
    std::uint64_t dialogue_ended_in_event = 0;
};

}  // namespace zlink
