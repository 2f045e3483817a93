// Form1: the DC winding-resistance stage of the excitation run on the current board's side:
// the DC current, the check current with the resistance and its displays, and the decision to
// demagnetise the core or to stop.

#include <vector>

#include "app/form1.h"
#include "eval/number_text.h"
#include "link/dc_stage.h"
#include "link/link_codes.h"
#include "link/marker.h"
#include "link/reading.h"
#include "platform/runtime.h"
#include "vb/vb.h"

namespace app {

namespace {

using namespace zlink;

std::string resistance_text(std::optional<double> ohm) {
    return ohm ? vb::Format(*ohm, "#0.0000") : "";
}

// The winding temperature the measured resistance is referred from: the whole text of its
// member as a number. A text that is no number is a type mismatch and -234.5 degC (no reference
// for copper) a division by zero: run-time errors that stop the test through the handler's error
// path, for the referred resistance would feed the ratio stage's EMF a wrong value.
double winding_temperature(const std::string& text) {
    const std::optional<double> t = eval::whole_number(text);
    if (!t) vb::raise(vb::kTypeMismatch);
    if (*t == -kCopperInverseCoefficient) vb::raise(vb::kDivisionByZero);
    return *t;
}

}  // namespace

bool Form1::cur_dc_current_branches() {
    CurrentBoardReceive& cur = link_state.current;
    if (cur.value == CUR_CANCEL_DC_CURRENT) {
        cur.dc_current_marker = 0;
        return true;
    }
    switch (marker_step(cur.value, CUR_MARK_DC_CURRENT, cur.dc_current_marker)) {
        case MarkerStep::Code:
            return true;
        case MarkerStep::Value:
            link_state.dc.dc_current = cur.value;
            // The voltage board's DC answer is due within its time from now.
            Timer4.set_Enabled(true);
            return true;
        case MarkerStep::None:
            return false;
    }
    return false;
}

bool Form1::cur_inductance_block() {
    CurrentBoardReceive& cur = link_state.current;
    if (cur.value == CUR_ALARM_LOW_INDUCTANCE) {
        alarm_stop_and_tell("负荷电感过低！已停止输出。");
        cur.value = 0;
        return true;
    }
    return false;
}

bool Form1::cur_dc_check_block() {
    CurrentBoardReceive& cur = link_state.current;
    if (marker_step(cur.value, CUR_MARK_DC_CHECK_CURRENT, cur.dc_check_marker) !=
        MarkerStep::Value) {
        return false;
    }
    take_dc_check_current(cur.value);
    const DcCheckVerdict verdict =
        judge_dc_check(link_state.dc.dc_current, link_state.dc.dc_check_current,
                       ct_results.rct_measured, link_state.dc.loop_resistance);
    if (verdict == DcCheckVerdict::Demagnetise) {
        set_up_demagnetisation();
        return false;
    }
    stop_on_dc_check(verdict == DcCheckVerdict::LowInductance ? "负荷电感过低！"
                                                              : "直阻大于200欧！");
    cur.value = 0;
    return true;
}

void Form1::take_dc_check_current(float word) {
    WindingResistanceStage& dc = link_state.dc;
    dc.dc_check_current = word == 0 ? 0.0001f : word;
    if (dc.dc_current != 0) {
        ct_results.rct_measured =
            static_cast<double>(dc.winding_volts) / static_cast<double>(dc.dc_current);
        dc.loop_resistance = dc.total_volts / dc.dc_current;
    }
    show_measured_winding_resistance();
}

void Form1::show_measured_winding_resistance() {
    if (link_state.dc.dc_current == 0 || !is_reading(ct_results.rct_measured)) {
        // Nothing (or nothing that is a number) was measured in this run: no box keeps a
        // resistance of an earlier one.
        for (forms::TextBox* box : {&Text24, &Text28, &Text36, &Text16, &Text70}) {
            box->set_Text("");
        }
        return;
    }
    const double r = ct_results.rct_measured;
    Text24.set_Text(vb::Format(r, "#0.0000"));
    Text28.set_Text(vb::Format(r, "#0.0000"));
    // No referred resistance of an earlier run stays beside this one when the temperature fails.
    for (forms::TextBox* box : {&Text36, &Text16, &Text70}) box->set_Text("");
    const double t = winding_temperature(ct_params[ct::ct_temperature]);
    const auto referred_to = [&](double to) { return referred_resistance(r, t, to); };
    const std::string r75 = resistance_text(referred_to(75));
    Text36.set_Text(r75);
    Text16.set_Text(r75);
    Text70.set_Text(resistance_text(referred_to(vb::Val(Combo13.Text()))));
}

void Form1::set_up_demagnetisation() {
    WindingResistanceStage& dc = link_state.dc;
    expect_words_of(Step::Curve);
    StatusBar1.Panels(1).set_Text("退磁...");
    const double r = ct_results.rct_measured;
    // A temperature that winding_temperature lets through has a reference: the value is there.
    link_state.rct_75 =
        *referred_resistance(r, winding_temperature(ct_params[ct::ct_temperature]), 75);
    const float loop = dc.loop_resistance;
    // Every word of the set-up is known before its first goes out, so that a value the boards
    // cannot take ends the test before any message is begun.
    const TimedWord resistance[] = {
        {LINK_GAP_MS, PORT_WAVE, WAVE_SET_DEMAG_RESISTANCE},
        {0, PORT_CUR, CUR_SET_DEMAG_RESISTANCE},
        {LINK_GAP_MS, PORT_WAVE, loop},
        {0, PORT_CUR, loop},
    };
    send_words(resistance);
    if (link_state.output_power_level == 0) link_state.output_power_level = 8;
    const float limit = demagnetisation_limit(loop, link_state.output_power_level);
    const DemagnetisationBlock block = demagnetisation_block(r, SSTab1.Tab() == 5);
    std::vector<TimedWord> words = {
        {LINK_GAP_MS, PORT_WAVE, WAVE_SET_DEMAG_LIMIT},
        {0, PORT_CUR, CUR_SET_DEMAG_LIMIT},
        {LINK_GAP_MS, PORT_WAVE, limit},
        {0, PORT_CUR, limit},
        {LINK_GAP_MS, PORT_CUR, 1.0f},
        {LINK_GAP_MS, PORT_CUR, 10.0f},
        {LINK_GAP_MS, PORT_WAVE, WAVE_SETUP_BLOCK},
    };
    for (std::size_t i = 0; i < block.words.size(); ++i) {
        words.push_back({i == 3 && block.slow_fourth ? 2 * LINK_GAP_MS : LINK_GAP_MS, PORT_WAVE,
                         block.words[i]});
    }
    words.push_back({LINK_GAP_MS, PORT_WAVE, WAVE_START_DEMAG});
    words.push_back({0, PORT_CUR, CUR_START_DEMAG});
    send_words(words);
}

void Form1::stop_on_dc_check(const std::string& text) {
    Command4.set_Enabled(true);
    Command5.set_Enabled(false);
    Command29[3].set_Enabled(true);
    Command12.set_Enabled(true);
    Command13.set_Enabled(false);
    Command29[2].set_Enabled(true);
    // The winding cannot be demagnetised: the test the run belongs to ends, the automatic
    // sequence or the ratio test first, without a verdict.
    end_test_abnormally();
    platform::runtime().message_box(text, platform::MsgButtons::OK, platform::MsgIcon::Critical,
                                    "停止输出");
}

}  // namespace app
