// Form1: the voltage board's receive handler, a frame of five blocks. A word passes the blocks
// in order until one ends it; a marker code also passes on, so a value equal to a later code
// acts as that code too. A block acts only at the steps of the dialogue its row names. The
// ratio readings (block 2) are in form1_volt_ratio.cpp.

#include <cmath>

#include "app/form1.h"
#include "link/link_codes.h"
#include "link/marker.h"
#include "link/reading.h"
#include "link/voltage_readings.h"
#include "platform/runtime.h"
#include "testctl/output_word.h"
#include "vb/vb.h"

namespace app {

namespace {

using namespace zlink;

struct BlockRow {
    bool (Form1::*block)();
    Steps steps;
};

// Each block with the steps of the dialogue it acts at; at any other step the word passes it.
const BlockRow kVoltageBoardBlocks[] = {
    {&Form1::volt_ratio_secondary_block, {Step::ErrorStage, Step::FastRatio}},
    {&Form1::volt_ratio_primary_block, {Step::ErrorStage, Step::FastRatio}},
    {&Form1::volt_sense_block, {Step::RatioSteps, Step::PtResidual, Step::PtRatio}},
    {&Form1::volt_load_block, {Step::RatioSteps, Step::Burden}},
    {&Form1::volt_dc_block, {Step::DcStage, Step::RatioSteps}},
};

float at_least_a_trace(float word) {
    return word == 0 ? 0.0001f : word;
}

}  // namespace

void Form1::MSComm2_OnComm() {
    try {
        if (!receive_head(MSComm2, link_state.voltage)) return;
        for (const BlockRow& row : kVoltageBoardBlocks) {
            if (!board_word_accepted(row.steps)) continue;
            if ((this->*row.block)()) break;
        }
        link_state.voltage.value = 0;
    } catch (const vb::RuntimeError& error) {
        receive_error_path(error, " 电压,错误码 ");
    }
}

void Form1::volt_idle_look() {
    idle_look();
    StatusBar1.Panels(1).set_Text("就绪");
}

void Form1::volt_fault(const std::string& text) {
    platform::runtime().message_box(text, platform::MsgButtons::OK, platform::MsgIcon::Critical,
                                    "停止输出");
}

bool Form1::volt_ratio_secondary_block() {
    VoltageBoardReceive& volt = link_state.voltage;
    if (marker_step(volt.value, VOLT_MARK_RATIO_SECONDARY, volt.ratio_secondary_marker) ==
        MarkerStep::Value) {
        link_state.volt.czbbdyerci = volt.value;
        send_after_gap(PORT_VOLT, VOLT_MEASURE_RATIO_PRIMARY);
    }
    return false;
}

bool Form1::volt_sense_block() {
    VoltageBoardReceive& volt = link_state.voltage;
    if (marker_step(volt.value, VOLT_MARK_SENSE_VOLTAGE, volt.sense_voltage_marker) !=
        MarkerStep::Value) {
        return false;
    }
    VoltageReadings& readings = link_state.volt;
    if (link_state.ratio.stage == 2) {
        link_state.ratio.data.bbipndy = at_least_a_trace(sample_value(volt.value));
        send_after_gap(PORT_CUR, CUR_NEXT_SAMPLE);
        return false;
    }
    // The PT polarity-ratio test: the residual voltage first, then the secondary voltage.
    readings.pt_read_phase = vb::CInt(readings.pt_read_phase + 1.0);
    if (readings.pt_read_phase == 1) {
        readings.pt_residual_voltage = volt.value;
        if (is_reading(volt.value) && readings.pt_residual_voltage < 0.02f) {
            write_output_word(testctl::OUTPUT_WORD_TEST);
            link_pause(LINK_STAGE_CHANGE_MS);
            Command9_Click();
            return false;
        }
        Command24_Click();
        volt_fault("请检查接线！");
        return true;
    }
    readings.pt_read_phase = 0;
    link_state.pt_secondary_voltage = at_least_a_trace(volt.value);
    const std::optional<PtRatioTexts> result =
        pt_ratio_result(link_state.pt_primary_voltage, link_state.pt_secondary_voltage,
                        vb::Val(Combo16.Text()), vb::Val(Text25.Text()));
    if (!result) {
        Command24_Click();
        volt_fault("请检查接线！");
        return true;
    }
    Text38.set_Text(result->ratio);
    Text72.set_Text(result->error);
    Command24_Click();
    return false;
}

bool Form1::volt_load_block() {
    VoltageBoardReceive& volt = link_state.voltage;
    switch (marker_step(volt.value, VOLT_MARK_LOAD_VOLTAGE, volt.load_voltage_marker)) {
        case MarkerStep::Code:
            return true;
        case MarkerStep::None:
            return false;
        case MarkerStep::Value:
            break;
    }
    if (link_state.ratio.stage == 2) {
        std::int16_t& count = link_state.ratio.bbisndy_count;
        vb::check_index(count, 0, 9);
        link_state.ratio.data.bbisndy[static_cast<std::size_t>(count)] = sample_value(volt.value);
        send_after_gap(PORT_VOLT, VOLT_MEASURE_SENSE);
        count = vb::CInt(count + 1.0);
        return true;
    }
    if (burden_running != 1) return true;  // nobody asked: the reading is dropped
    // The reading ends the test whatever it is.
    end_dialogue();
    burden_running = 0;
    link_state.fzzkdy = volt.value;
    link_state.burden_measured = {link_state.fzzkdy, link_state.fzzkdl};
    if (!is_reading(link_state.fzzkdy) || link_state.fzzkdy < 0.01f) {
        link_gap();
        Command18_Click();
        volt_fault("请检查二次侧采集回路接线！");
        return true;
    }
    if (!is_reading(link_state.fzzkdl) || link_state.fzzkdl == 0 ||
        !is_reading(link_state.fzzkdy / link_state.fzzkdl)) {
        // No current at all (or none that is a number) is the open load circuit: the same
        // wiring fault as a current too low to measure, never a normal end; nothing is
        // divided by it.
        Command18_Click();
        volt_fault("请检查负载阻抗回路接线！");
        return true;
    }
    const BurdenTexts texts =
        burden_texts(link_state.fzzkdy, link_state.fzzkdl, vb::Val(Combo7.Text()));
    Text40.set_Text(texts.impedance);
    Text41.set_Text(texts.power);
    // Judged before the stop, which clears the burden values.
    const bool current_too_low = link_state.fzzkdl < 0.01f;
    Command18_Click();
    if (current_too_low) volt_fault("请检查负载阻抗回路接线！");
    return true;
}

bool Form1::volt_dc_block() {
    VoltageBoardReceive& volt = link_state.voltage;
    if (volt.value == VOLT_IGNORED_STATUS) return true;
    switch (marker_step(volt.value, VOLT_MARK_TOTAL_VOLTAGE, volt.total_voltage_marker)) {
        case MarkerStep::Code:
            return true;
        case MarkerStep::Value:
            // The end of the DC voltage stage.
            link_state.dc.total_volts = std::fabs(volt.value);
            link_state.dc.voltage_answered = 1;
            StatusBar1.Panels(1).set_Text("励磁...");
            send_after_gap(PORT_WAVE, WAVE_DC_STAGE_DONE);
            return true;
        case MarkerStep::None:
            break;
    }
    if (marker_step(volt.value, VOLT_MARK_RCT_VOLTAGE, volt.rct_voltage_marker) !=
        MarkerStep::Value) {
        return true;
    }
    if (link_state.ratio.stage == 2) {
        const float forwarded = sample_value(volt.value);
        const TimedWord words[] = {
            {0, PORT_WAVE, WAVE_FORWARD_VOLTAGE},
            {LINK_GAP_MS, PORT_WAVE, forwarded},
        };
        link_state.wave.value = forwarded;
        send_words(words);
        return true;
    }
    link_state.dc.winding_volts = std::fabs(volt.value);
    const bool no_voltage =
        !is_reading(link_state.dc.winding_volts) || link_state.dc.winding_volts < 0.01f;
    if (no_voltage && excitation_running == 1) {
        // No voltage across the winding (or none that is a number): the measuring leads are
        // open.
        link_state.dc.voltage_answered = 1;
        end_dialogue();
        link_gap();
        end_test_abnormally();
        volt_fault("请检查二次侧采集回路接线！");
        return true;
    }
    send_after_gap(PORT_VOLT, VOLT_CONTINUE_DC);
    return true;
}

}  // namespace app
