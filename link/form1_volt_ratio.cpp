// Form1: the voltage board's ratio readings (block 2 of its frame): the fast ratio from its
// wiring check to its result, and the opening of the ratio-error stage with its first level.

#include "app/form1.h"
#include "eval/ct_circuit.h"
#include "eval/single.h"
#include "link/link_codes.h"
#include "link/marker.h"
#include "link/reading.h"
#include "link/voltage_readings.h"
#include "platform/handler_cut.h"
#include "platform/runtime.h"
#include "settings/coarse_ratio_text.h"
#include "vb/vb.h"

namespace app {

namespace {

using namespace zlink;

}  // namespace

bool Form1::volt_ratio_primary_block() {
    VoltageBoardReceive& volt = link_state.voltage;
    if (marker_step(volt.value, VOLT_MARK_RATIO_PRIMARY, volt.ratio_primary_marker) !=
        MarkerStep::Value) {
        return false;
    }
    VoltageReadings& readings = link_state.volt;
    readings.primary_voltage = volt.value == 0 ? 0.0001f : volt.value;
    if (fast_ratio_phase == 1 || fast_ratio_phase == 2) {
        volt_fast_ratio_reading();
        return false;
    }
    if (link_state.zero_offset_pending == 1) {
        // The zero reading of the ratio-error stage: the stage starts.
        link_state.zero_offset_pending = 0;
        readings.zero_offset_voltage = readings.primary_voltage;
        send_after_gap(PORT_WAVE, WAVE_START_ERROR_STAGE);
        send_after_pause(LINK_ERROR_STAGE_GAP_MS, PORT_CUR, CUR_START_ERROR_STAGE);
        send_after_gap(PORT_VOLT, VOLT_MEASURE_RATIO_SECONDARY);
        return false;
    }
    if (readings.czbbdyerci == 0) readings.czbbdyerci = 0.0001f;
    const float turns_check =
        (readings.primary_voltage - readings.zero_offset_voltage) / readings.czbbdyerci;
    // Three readings and their quotient must all be numbers; one that is not fails the check
    // like a ratio below 1.
    const bool readable = is_reading(readings.primary_voltage) &&
                          is_reading(readings.zero_offset_voltage) &&
                          is_reading(readings.czbbdyerci) && is_reading(turns_check);
    if (!readable || turns_check >= 2) {
        // A failed reading: the test ends without a verdict (inside the automatic sequence,
        // the sequence with it).
        end_test_abnormally();
        volt_fault("匝数比小于1！");
        return true;
    }
    volt_first_error_stage_level();
    return false;
}

void Form1::volt_fast_ratio_reading() {
    VoltageReadings& readings = link_state.volt;
    if (fast_ratio_phase == 1) {
        // Taken with no output: a primary voltage means the primary is wired to the output.
        if (is_reading(readings.primary_voltage) && readings.primary_voltage <= 0.2f) {
            fast_ratio_phase = 2;
            const TimedWord words[] = {
                {LINK_GAP_MS, PORT_WAVE, WAVE_SET_AMPLITUDE},
                {LINK_GAP_MS, PORT_WAVE, 10.0f},
                {LINK_GAP_MS, PORT_VOLT, VOLT_MEASURE_RATIO_SECONDARY},
            };
            send_words(words);
        } else {
            end_dialogue();
            Timer5.set_Enabled(false);
            comsend(PORT_WAVE, WAVE_OUTPUT_OFF);
            volt_idle_look();
            volt_fault("接线错误，请检查接线！");
            Command20_Click();
        }
        readings.primary_voltage = 0;
        return;
    }
    // The second reading ends the fast ratio, whatever follows.
    end_dialogue();
    Timer5.set_Enabled(false);
    comsend(PORT_WAVE, WAVE_OUTPUT_OFF);
    if (!is_reading(readings.czbbdyerci) || readings.czbbdyerci < 0.05f) {
        fast_ratio_phase = 0;
        volt_idle_look();
        volt_fault("请检查二次侧接线！");
    } else {
        const float ratio = readings.czbbdyerci / readings.primary_voltage;
        const bool readable = is_reading(readings.primary_voltage) && is_reading(ratio);
        if (readable) {
            readings.coarse_ratio = ratio;
            Text71.set_Text(settings::coarse_ratio_text(
                ratio, {Combo7.Text(), Check16.Value() == 1, ct_params[ct::rated_isn],
                        ct_params[ct::rated_ipn]}));
        }
        if (!readable || ratio > kCoarseRatioMax) {
            fast_ratio_phase = 0;
            volt_idle_look();
            volt_fault("变比值过大，请检查接线！");
        }
    }
    const bool items_ticked = Check1.Value() == 1 || Check2.Value() == 1 || Check3.Value() == 1;
    // A stop or an alarm that came meanwhile ends the fast ratio here and starts no sequence:
    // it runs next, as its own event, with nothing switched on.
    if (items_ticked && fast_ratio_phase == 2 && !stop_or_alarm_waiting()) {
        fast_ratio_phase = 0;
        fast_ratio_pending = 0;
        hand_over_to_sequence();
    } else {
        Command20_Click();
    }
}

void Form1::hand_over_to_sequence() {
    try {
        Command19_Click();
    } catch (const platform::HandlerCut&) {
        // An alarm came between the look above and the sequence's switch-on, which was withheld
        // or taken back before anything of the sequence ran: the fast ratio ends as it does when
        // the look sees the alarm, and the alarm then runs as its own event.
        if (!any_test_runs()) {
            fast_ratio_pending = 1;
            Command20_Click();
        }
        throw;
    }
}

void Form1::volt_first_error_stage_level() {
    expect_words_of(Step::RatioSteps);
    std::array<float, 11>& bbdy = link_state.ratio.data.bbdy;
    const std::string& va = ct_params[ct::rated_va];
    const std::string& pf = ct_params[ct::rated_pf];
    if (va == "?" || pf == "?" || ratio_two_point != 0) {
        lower_burden_mode = 0;
    } else {
        lower_burden_mode = eval::to_single(vb::Val(va)) != lower_burden_va ||
                                    eval::to_single(vb::Val(pf)) != lower_burden_pf
                                ? 1
                                : 0;
    }
    if (lower_burden_mode == 1) {
        const double isn = vb::Val(ct_params[ct::rated_isn]);
        if (isn == 5 || isn == 1) {
            const auto in = static_cast<float>(isn);
            bbdy[7] = eval::loop_emf(eval::to_single(link_state.rct_75), lower_burden_va, in, in,
                                     eval::to_single(vb::Val(pf)));
        }
        const double extension = vb::Val(ct_params[ct::extension]) / 100;
        bbdy[6] = eval::to_single(bbdy[7] * extension);
        if (bbdy[6] > bbdy[1]) bbdy[6] = bbdy[1];
        bbdy[7] = eval::to_single(vb::checked_div(bbdy[6], extension));
    }
    bbdy[0] = first_regulation_level(vb::Val(Text1.Text()), vb::Val(Text2.Text()), bbdy[1]);
    link_state.wave.value = bbdy[0] > AMPLITUDE_MAX ? AMPLITUDE_MAX : bbdy[0];
    const TimedWord words[] = {
        {LINK_GAP_MS, PORT_WAVE, WAVE_SET_AMPLITUDE},
        {LINK_GAP_MS, PORT_WAVE, link_state.wave.value},
        {SETTLE_MS, PORT_VOLT, VOLT_MEASURE_LOAD},
    };
    send_words(words);
}

}  // namespace app
