// Form1: the waveform board's receive handler. The board's words are short requests (pass a
// code on to another board), protection alarms, readiness reports and the PT primary voltage;
// each is handled within its receive event, first match only.

#include <span>
#include <string>

#include "app/form1.h"
#include "link/link_codes.h"
#include "link/marker.h"
#include "platform/runtime.h"
#include "vb/vb.h"

namespace app {

namespace {

using namespace zlink;

void supply_capacity_alarm(Form1& f) {
    f.stop_for_alarm();
    // The first time at the full level the set offers a retry at a lower output level; at the
    // lower level there is nothing left to lower. Before any level was used: no message.
    std::int16_t& level = f.link_state.output_power_level;
    const char* text = nullptr;
    if (level == 8) {
        level = 4;
        text = "励磁特性：仪器供电电源容量不够！若重试则降低仪器输出功率。";
    } else if (level == 4) {
        text = "励磁特性：仪器供电电源容量过低！请检查供电电源。";
    }
    if (text != nullptr) {
        platform::runtime().message_box(text, platform::MsgButtons::OK, platform::MsgIcon::Critical,
                                        "异常提示");
    }
    f.alarm_stop = 0;
}

void wiring_alarm(Form1& f) {
    f.alarm_stop_and_tell("请检查接线！");
}

// The output is ready for the ratio-error stage: all three boards get the test frequency, then
// the voltage board's zero reading is asked for.
void error_stage_start(Form1& f) {
    f.StatusBar1.Panels(1).set_Text("比差、角差...");
    const double rated = vb::Val(f.Combo8.Text());
    if (rated == 50) {
        f.link_state.test_freq = TEST_FREQUENCY_50;
    } else if (rated == 60) {
        f.link_state.test_freq = TEST_FREQUENCY_60;
    }
    const float freq = f.link_state.test_freq;
    const TimedWord words[] = {
        {LINK_GAP_MS, PORT_WAVE, WAVE_SET_FREQUENCY},
        {0, PORT_CUR, CUR_SET_FREQUENCY},
        {0, PORT_VOLT, VOLT_SET_FREQUENCY},
        {LINK_GAP_MS, PORT_WAVE, freq},
        {0, PORT_CUR, freq},
        {0, PORT_VOLT, freq},
        {LINK_GAP_MS, PORT_VOLT, VOLT_MEASURE_RATIO_PRIMARY},
    };
    f.send_words(words);
    f.link_state.zero_offset_pending = 1;
}

void burden_voltage_sequence(Form1& f) {
    const TimedWord words[] = {
        {LINK_GAP_MS, PORT_CUR, CUR_BURDEN_MEASURE},
        {0, PORT_VOLT, VOLT_SET_FREQUENCY},
        {LINK_GAP_MS, PORT_VOLT, f.link_state.burden_freq},
        {LINK_GAP_MS, PORT_VOLT, VOLT_SELECT_BURDEN},
        {LINK_GAP_MS, PORT_VOLT, VOLT_MEASURE_LOAD},
    };
    f.send_words(words);
}

void pt_voltage_sequence(Form1& f) {
    f.send_after_gap(PORT_CUR, CUR_PT_MEASURE);
    f.link_state.pt_primary_voltage = AMPLITUDE_MAX;
    const TimedWord words[] = {
        {LINK_GAP_MS, PORT_VOLT, VOLT_SET_FREQUENCY},
        {LINK_GAP_MS, PORT_VOLT, f.pt_freq},
        {LINK_GAP_MS, PORT_VOLT, VOLT_MEASURE_SENSE},
    };
    f.send_words(words);
}

struct WaveRow {
    float code;
    Steps steps;  // the steps of the dialogue at which the row acts
    void (*act)(Form1&, const WaveRow&);
    const char* alarm_text = nullptr;  // protection alarms: their message
};

// The alarms keep their own rule: they act at every step, Idle included, where they stop
// nothing and only tell. A relay between the boards acts during any test.
constexpr Steps kAlarm = Steps::always();
constexpr Steps kRelay = Steps::during_any_test();

void protection_alarm(Form1& f, const WaveRow& row) {
    f.alarm_stop_and_tell(row.alarm_text);
}

// The first-match table, in the board's order; the marker and its value follow the table. A
// row whose steps do not hold the dialogue's step matches nothing: during the fast ratio the
// ready report of the error stage is dropped, or taken as a pending PT primary voltage.
const WaveRow kWaveRows[] = {
    {WAVE_RELAY_D, kRelay,
     [](Form1& f, const WaveRow&) { f.send_after_gap(PORT_CUR, CUR_RELAY_D); }},
    {WAVE_ALARM_WIRING, kAlarm, [](Form1& f, const WaveRow&) { wiring_alarm(f); }},
    {WAVE_ERROR_STAGE_READY,
     {Step::ErrorStage},
     [](Form1& f, const WaveRow&) { error_stage_start(f); }},
    {WAVE_RELAY_TO_VOLT, kRelay,
     [](Form1& f, const WaveRow&) { f.comsend(PORT_VOLT, VOLT_TRIGGER); }},
    {WAVE_RELAY_C, kRelay,
     [](Form1& f, const WaveRow&) { f.send_after_gap(PORT_CUR, CUR_RELAY_C); }},
    {WAVE_ALARM_OVERLOAD, kAlarm, protection_alarm, "过载！已停止输出。"},
    {WAVE_ALARM_SECONDARY_2A, kAlarm, protection_alarm, "二次回路电流大于2A！已停止输出。"},
    {WAVE_ALARM_SECONDARY_5A, kAlarm, protection_alarm, "二次回路电流大于5A！已停止输出。"},
    {WAVE_ALARM_SUPPLY_CAPACITY, kAlarm,
     [](Form1& f, const WaveRow&) { supply_capacity_alarm(f); }},
    {WAVE_ALARM_SUPPLY_LOW, kAlarm, protection_alarm, "仪器供电电源容量过低！请检查供电电源。"},
    {WAVE_ALARM_OVERLOAD_2A, kAlarm, protection_alarm, "2A过载！"},
    {WAVE_HANDOVER, kRelay,
     [](Form1& f, const WaveRow&) {
         f.link_state.wave_handover_seen = 1;
         f.comsend(PORT_CUR, CUR_HANDOVER_FROM_WAVE);
     }},
    {WAVE_ALARM_OVERHEAT, kAlarm, protection_alarm, "过热！已停止输出。"},
    {WAVE_RELAY_B, kRelay,
     [](Form1& f, const WaveRow&) { f.send_after_gap(PORT_CUR, CUR_RELAY_B); }},
    {WAVE_RELAY_A, kRelay, [](Form1& f, const WaveRow&) { f.comsend(PORT_CUR, CUR_RELAY_A); }},
    {WAVE_BURDEN_READY,
     {Step::Burden},
     [](Form1& f, const WaveRow&) { burden_voltage_sequence(f); }},
    {WAVE_PT_READY, {Step::PtRatio}, [](Form1& f, const WaveRow&) { pt_voltage_sequence(f); }},
};

const WaveRow* find_row(const Form1& f, float word) {
    for (const WaveRow& row : kWaveRows) {
        if (static_cast<double>(word) != static_cast<double>(row.code)) continue;
        return f.board_word_accepted(row.steps) ? &row : nullptr;
    }
    return nullptr;
}

constexpr Steps kPtPrimaryVoltage = {Step::PtRatio};

}  // namespace

void Form1::MSComm1_OnComm() {
    zlink::WaveBoardReceive& rx = link_state.wave;
    try {
        if (!receive_head(MSComm1, rx)) return;
        // The ignored marker changes nothing; the word after it is handled like any other.
        if (rx.value != WAVE_MARK_IGNORED) {
            if (const WaveRow* row = find_row(*this, rx.value)) {
                row->act(*this, *row);
            } else if (board_word_accepted(kPtPrimaryVoltage) &&
                       zlink::marker_step(rx.value, WAVE_MARK_PT_PRIMARY_VOLTAGE,
                                          rx.pt_primary_marker) == zlink::MarkerStep::Value) {
                link_state.pt_primary_voltage = rx.value;
            }
        }
        rx.value = 0;
    } catch (const vb::RuntimeError& error) {
        receive_error_path(error, " 波形,错误码 ");
    }
}

}  // namespace app
