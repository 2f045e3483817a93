// Form1: the stop commands of the tests. A stop never refuses: it does its whole work whoever
// calls it (its button, F3, a board alarm, a watchdog, the sequencer, shutdown) and whether or
// not its test runs. Where a running test leaves another open (the excitation run of a ratio
// test), the flags decide.

#include "app/form1.h"
#include "eval/ct_verdict.h"
#include "link/dc_stage.h"
#include "link/link_codes.h"
#include "platform/runtime.h"
#include "testctl/excitation_run_end.h"
#include "testctl/output_word.h"
#include "vb/vb.h"

namespace app {

namespace {

using namespace zlink;
using testctl::ExcitationRunEnd;

constexpr std::initializer_list<int> kAllTabs = {0, 1, 2, 3, 4, 5, 6, 7};

}  // namespace

void Form1::show_winding_resistance() {
    // Referred to 75 degC from the winding temperature; a temperature of -234.5 degC has no
    // such reference and leaves the 75 degC box empty.
    const double t = vb::Val(ct_params[ct::ct_temperature]);
    Text28.set_Text(vb::Format(ct_results.rct_measured, "#0.0000"));
    const std::optional<double> r75 = zlink::referred_resistance(ct_results.rct_measured, t, 75);
    Text36.set_Text(r75 ? vb::Format(*r75, "#0.0000") : "");
}

void Form1::show_excitation_summary() {
    Text50.set_Text(Text24.Text());
    Text53.set_Text(Text1.Text());
    Text54.set_Text(Text2.Text());
}

void Form1::Command5_Click() {
    stop_excitation_run(ExcitationRunEnd::ByRunningFlags);
}

void Form1::stop_excitation_run(ExcitationRunEnd end) {
    // Whatever the boards still send of this run drives nothing from here on.
    end_dialogue();
    excitation_started = 0;
    excitation_start_pending = 0;
    const bool ratio_to_come = ratio_follows_excitation_run();
    const bool no_verdict = ended_without_verdict();
    if (ratio_to_come) {
        // The ratio stage follows the excitation run: the test stays open.
        StatusBar1.Panels(1).set_Text("干扰测量...");
    } else {
        idle_look();
        StatusBar1.Panels(1).set_Text("就绪");
        Check13.set_Enabled(true);
        Check16.set_Enabled(true);
    }
    Command4.set_Enabled(true);
    Command5.set_Enabled(false);
    Command29[3].set_Enabled(true);
    excitation_running = 0;

    send_excitation_stop_words(ratio_to_come);
    // A PT's curve is never judged as a CT's, however its run ended.
    if (!curve_of_pt && excitation_data_ready == 1) evaluate_new_ct_curve();
    end_test_of_excitation_run(end, ratio_to_come, no_verdict);
    const bool sequence_handled = end_automatic_sequence_of_run(no_verdict);
    if (!sequence_handled && pt_excitation_running == 1) {
        Command23.set_Enabled(true);
        Command24.set_Enabled(false);
        Command30.set_Enabled(true);
        pt_excitation_running = 0;
    }

    // After a protection alarm the test that still runs besides the excitation part ends too.
    excitation_data_ready = 0;
    if (alarm_stop == 1) run_stop_order(StopOrder::AlarmTail);
    alarm_stop = 0;
}

void Form1::send_excitation_stop_words(bool ratio_to_come) {
    // In the automatic sequence without a ratio item the test-end word goes out twice.
    if (auto_ratio == 0 && auto_running == 1) send_after_gap(PORT_WAVE, WAVE_TEST_END);
    if (!ratio_to_come) send_after_gap(PORT_WAVE, WAVE_TEST_END);
    send_after_gap(PORT_WAVE, WAVE_STOP_EXCITATION);
    send_after_gap(PORT_CUR, CUR_STOP_EXCITATION);
}

void Form1::evaluate_new_ct_curve() {
    if (yjbm != MODEL_M_ONLY) Command1.set_Enabled(true);
    const std::string ct_class = Combo10.Text();
    if (ct_class == "P" || ct_class == "PR" || ct_class == "PX") {
        Command2.set_Enabled(true);
        Command3.set_Enabled(true);
    }
    Command26.set_Enabled(false);
    ct_curve_ready = 1;
    curve_view.table_view = 0;
    Command1_Click();
}

void Form1::end_test_of_excitation_run(ExcitationRunEnd end, bool ratio_to_come, bool no_verdict) {
    // The end of the test the run belonged to, decided by the running flags and not by the
    // page shown: an excitation test ended while the operator looks at another page still
    // returns the output to idle and tells its end.
    if (end == ExcitationRunEnd::CallerTellsTheEnd) {
        // The winding-resistance or demagnetisation stop: it shows its own end message.
        idle_output_after_gap();
        set_tabs_enabled(kAllTabs, true);
    } else if (rct_running == 1) {
        idle_output_after_gap();
        set_tabs_enabled(kAllTabs, true);
        show_winding_resistance();
        Command10.set_Enabled(true);
        Command14.set_Enabled(false);
        Command29[1].set_Enabled(true);
        rct_running = 0;
        end_message("直阻测试结束！");
    } else if (demag_running == 1) {
        idle_output_after_gap();
        set_tabs_enabled(kAllTabs, true);
        Text37.set_Text("退磁完成");
        Command15.set_Enabled(true);
        Command16.set_Enabled(false);
        Command29[1].set_Enabled(true);
        demag_running = 0;
        end_message("退磁结束！");
    } else if (!ratio_to_come && auto_running != 1) {
        idle_output_after_gap();
        set_tabs_enabled(kAllTabs, true);
        end_message(eval::end_message_text("励磁测试结束！", verdict_to_tell(no_verdict)));
    }
}

bool Form1::end_automatic_sequence_of_run(bool no_verdict) {
    // With a ratio item the sequence goes on; otherwise the excitation run was its last item
    // and it ends here. True when the sequence was dealt with.
    if (auto_ratio != 0) {
        const bool handled = auto_running == 1 && excitation_data_ready == 1;
        if (handled) show_excitation_summary();
        return handled;
    }
    if (auto_running != 1) return false;
    idle_output_after_gap();
    close_automatic_sequence(false);
    if (excitation_data_ready == 1) show_excitation_summary();
    fill_automatic_ratio_summary();
    end_message(eval::end_message_text("自动单元测试结束！", verdict_to_tell(no_verdict)));
    return true;
}

void Form1::fill_automatic_ratio_summary() {
    Text42.set_Text(ct_params[ct::ct_class]);
    Text44.set_Text(ct_params[ct::rated_isn]);
    Text45[0].set_Text(ct_params[ct::rated_ipn]);
    Text45[1].set_Text(ct_params[ct::rated_va]);
}

eval::Overall Form1::verdict_to_tell(bool ended_abnormally) {
    // The CT's overall verdict, as the result box tells it: a test that measures no ratio tells
    // a kept failed ratio, and no pass while a ratio asked for has none. A PT run never tells
    // the CT's.
    const bool withheld = verdict_withheld(ended_abnormally);
    const bool pt_run = curve_of_pt || pt_polarity_running == 1;
    return withheld || pt_run ? eval::Overall::NoVerdict : ct_overall_verdict();
}

bool Form1::ended_without_verdict() const {
    return alarm_stop == 1 || link_state.abnormal_end == 1;
}

bool Form1::verdict_withheld(bool ended_abnormally) {
    // A normal end whose pauses let a board's alarm in has not finished its test as the
    // verdict would claim: the alarm ends it, and runs next as its own event.
    return ended_abnormally || alarm_word_waiting();
}

bool Form1::excitation_run_open() const {
    return excitation_started == 1 || excitation_start_pending == 1 || excitation_running == 1;
}

void Form1::Command13_Click() {
    end_dialogue();
    const bool no_verdict = ended_without_verdict();
    idle_look();
    Check13.set_Enabled(true);
    Check16.set_Enabled(true);
    link_state.zero_offset_pending = 0;
    StatusBar1.Panels(1).set_Text("就绪");
    ratio_start_pending = 0;
    if (Combo10.Text() == "M") Check9.set_Enabled(true);
    if (auto_running != 1) set_tabs_enabled(kAllTabs, true);
    send_after_gap(PORT_WAVE, WAVE_TEST_END);
    Command13.set_Enabled(false);
    Command12.set_Enabled(true);
    Command29[2].set_Enabled(true);

    if (link_state.ratio.stage == 2) {
        link_state.ratio.stage = 0;
        send_after_gap(PORT_WAVE, WAVE_OUTPUT_OFF);
        comsend(PORT_CUR, CUR_STOP_RATIO_STAGE);
    } else if (alarm_stop != 1 || excitation_run_open()) {
        // Still in the excitation part, or its start not yet acknowledged: its own stop ends
        // it. After an alarm only while the run is still open: when the excitation stop is the
        // caller (its alarm tail), it has ended the run already. Its alarm tail must not come
        // back here: this stop ends the ratio test itself.
        alarm_stop = 0;
        Command5_Click();
    }
    alarm_stop = 0;
    ratio_running = 0;
    link_state.ratio.bbisndy_count = 0;
    link_state.ratio.bbisndl_count = 0;
    link_state.ratio.step = 0;
    idle_output_after_gap();

    // Only a test whose ratio stage reached its evaluation tells a verdict: a test stopped before
    // it (by the operator, an alarm, an error or a watchdog) tells none, whatever the excitation
    // evaluation before the ratio stage said. The ratio start forgets the earlier measurement,
    // and the ratio has no verdict until this run's.
    const eval::Overall to_tell = verdict_to_tell(no_verdict);
    const bool ratio_judged = ct_results.kept_ratio.has_value() && !ct_results.ratio_awaited;
    const eval::Overall told = ratio_judged ? to_tell : eval::Overall::NoVerdict;
    // The result box tells the one rule, whether the automatic sequence ends here or goes on
    // with the polarity, and after an abnormal end too: a ratio cut before its verdict is never
    // told passed.
    show_overall_result();
    if (auto_running == 1 && auto_polarity == 1) {
        // The sequence goes on with the polarity measurement; only an unacknowledged start ends.
        if (auto_start_pending == 1) {
            end_message("自动单元测试结束！");
        } else {
            fill_automatic_ratio_summary();
            if (link_state.ratio.summary_pending == 1) Text52.set_Text(Text32.Text());
        }
    } else if (auto_running == 1) {
        close_automatic_sequence(false);
        if (link_state.ratio.summary_pending == 1) Text52.set_Text(Text32.Text());
        fill_automatic_ratio_summary();
        StatusBar1.Panels(1).set_Text("就绪");
        end_message(eval::end_message_text("自动单元测试结束！", told));
    } else {
        StatusBar1.Panels(1).set_Text("就绪");
        end_message(eval::end_message_text("变比测试结束！", told));
    }
    link_state.ratio.summary_pending = 0;
}

void Form1::Command14_Click() {
    end_dialogue();
    idle_look();
    alarm_stop = 0;
    Command10.set_Enabled(true);
    Command14.set_Enabled(false);
    Command29[1].set_Enabled(true);
    rct_running = 0;
    stop_excitation_run(ExcitationRunEnd::CallerTellsTheEnd);
    set_tabs_enabled(kAllTabs, true);
    idle_output_after_gap();
    end_message("直阻测试结束！");
}

void Form1::Command16_Click() {
    end_dialogue();
    idle_look();
    alarm_stop = 0;
    Command15.set_Enabled(true);
    Command16.set_Enabled(false);
    Command29[1].set_Enabled(true);
    demag_running = 0;
    stop_excitation_run(ExcitationRunEnd::CallerTellsTheEnd);
    set_tabs_enabled(kAllTabs, true);
    idle_output_after_gap();
    end_message("退磁测试结束！");
}

void Form1::Command18_Click() {
    end_dialogue();
    idle_look();
    Check13.set_Enabled(true);
    Check16.set_Enabled(true);
    idle_output_after_gap();
    burden_start_pending = 0;
    alarm_stop = 0;
    StatusBar1.Panels(1).set_Text("就绪");
    set_tabs_enabled({0, 2, 1, 4, 5, 6, 7}, true);
    Command17.set_Enabled(true);
    Command18.set_Enabled(false);
    Command29[1].set_Enabled(true);
    send_after_gap(PORT_WAVE, WAVE_STOP_BURDEN);
    comsend(PORT_CUR, CUR_STOP_BURDEN);
    burden_running = 0;
    link_state.fzzkdy = 0;
    link_state.fzzkdl = 0;
    link_state.current.burden_current_marker = 0;
    idle_output_after_gap();
    end_message("负载阻抗测试结束！");
}

void Form1::Command20_Click() {
    end_dialogue();
    idle_look();
    StatusBar1.Panels(1).set_Text("就绪");
    Check16.set_Enabled(true);
    Check13.set_Enabled(true);
    end_polarity_step();
    if (fast_ratio_pending == 1) {
        enable_automatic_items(true);
        fast_ratio_phase = 0;
        Timer5.set_Enabled(false);
        send_after_gap(PORT_WAVE, WAVE_OUTPUT_OFF);
        Command19.set_Enabled(true);
        Command20.set_Enabled(false);
        Command29[0].set_Enabled(true);
        set_tabs_enabled({0, 2, 3, 1, 4, 5, 6, 7}, true);
        // As the PT stop: the relays leave the test state before the box waits for the
        // operator.
        idle_output_after_gap();
        end_message("快速变比测试结束！");
    } else {
        fill_automatic_ratio_summary();
        send_after_gap(PORT_WAVE, WAVE_TEST_END);
        // The ratio test and the excitation run end the sequence with its end message; a
        // sequence of the polarity alone is told here. Stopped, the sequence ends now: the ratio
        // stop must not keep it open for a polarity measurement still to come.
        const bool its_test_tells =
            auto_ratio == 1 || auto_rct == 1 || auto_demag == 1 || auto_excitation == 1;
        const bool had_items = its_test_tells || auto_polarity != 0;
        if (auto_polarity == 1) auto_polarity = 0;
        if (auto_ratio == 1) {
            Command13_Click();
        } else if (auto_rct == 1 || auto_demag == 1 || auto_excitation == 1) {
            Command5_Click();
        }
        // The fast ratio's hand-over to the sequence had cleared the pending fast ratio; the
        // closing gives it back while its box is ticked.
        close_automatic_sequence(false);
        idle_output_after_gap();
        if (had_items && !its_test_tells) end_message("自动单元测试结束！");
    }
    StatusBar1.Panels(1).set_Text("就绪");
    alarm_stop = 0;
}

void Form1::Command24_Click() {
    end_dialogue();
    idle_look();
    alarm_stop = 0;
    StatusBar1.Panels(1).set_Text("就绪");
    pt_start_pending = 0;
    set_tabs_enabled({0, 2, 3, 4, 1, 6, 7}, true);
    if (pt_polarity_running == 1 || pt_ratio_running == 1) {
        pt_polarity_running = 0;
        pt_ratio_running = 0;
        // The polarity step is part of the test: it ends with it.
        end_polarity_step();
        link_state.wave.pt_primary_marker = 0;
        link_state.pt_primary_voltage = 0;
        link_state.pt_secondary_voltage = 0;
        Command21.set_Enabled(true);
        Command24.set_Enabled(false);
        Command30.set_Enabled(true);
        send_after_gap(PORT_WAVE, WAVE_STOP_PT);
        comsend(PORT_CUR, CUR_STOP_PT);
        // The output is released before the message waits for the operator: the set must not
        // stay switched for the PT test while the box is open.
        idle_output_after_gap();
        end_message("PT变比极性测试结束！");
        return;
    }
    if (pt_excitation_running == 1) {
        Command23.set_Enabled(true);
        Command24.set_Enabled(false);
        Command30.set_Enabled(true);
        pt_excitation_running = 0;
        Command5_Click();
    }
    idle_output_after_gap();
}

}  // namespace app
