// Form1: the current board's polarity results. Each result ends the polarity measurement on
// the voltage board; then the test it belongs to goes on: the PT polarity-ratio test with its
// ratio step, the automatic CT sequence with its next item or its end, or the CT polarity test
// on its own with its end message.

#include "app/form1.h"
#include "link/link_codes.h"
#include "link/polarity_rules.h"
#include "platform/runtime.h"
#include "testctl/output_word.h"
#include "vb/vb.h"

namespace app {

namespace {

using namespace zlink;

platform::MsgAnswer ask_to_continue_after_additive() {
    return platform::runtime().message_box("极性为“加极性”，是否继续测试？单击“确定”继续测试！",
                                           platform::MsgButtons::OKCancel,
                                           platform::MsgIcon::Information, "提示");
}

}  // namespace

bool Form1::cur_polarity_block() {
    const std::optional<PolarityResult> result = polarity_result(link_state.current.value);
    if (!result) return false;
    // The pulse has been answered: whatever comes next is the step of whoever goes on.
    expect_words_of(Step::Idle);
    if (*result == PolarityResult::None) StatusBar1.Panels(1).set_Text("就绪");
    end_polarity_pulse();
    link_gap();
    // The acknowledgement watchdog of a fast polarity reads this: the board has answered.
    polarity_answered = 1;
    if (*result == PolarityResult::None) {
        polarity_running = 0;
        no_polarity_found();
    } else {
        polarity_found(*result);
        polarity_running = 0;
        continue_after_fast_polarity(*result);
    }
    return false;
}

void Form1::polarity_found(PolarityResult result) {
    const std::string text(polarity_text(result));
    switch (polarity_owner(pt_polarity_running, auto_running)) {
        case PolarityOwner::PtPolarityRatio:
            Command9.set_Enabled(true);
            StatusBar1.Panels(1).set_Text("变比...");
            Text31.set_Text(text);
            pt_polarity_running = 0;
            start_pt_ratio_step();
            break;
        case PolarityOwner::AutomaticSequence:
            Command9.set_Enabled(true);
            Text51.set_Text(text);
            Text27.set_Text(text);
            StatusBar1.Panels(1).set_Text("就绪");
            // Polarity measured after the ratio stage is the sequence's last item.
            if (auto_polarity == 1) end_automatic_sequence(AutomaticEnd::PolarityLast);
            break;
        case PolarityOwner::CtPolarityAlone:
            link_gap();
            write_output_word(testctl::OUTPUT_WORD_IDLE);
            Text27.set_Text(text);
            idle_look();
            StatusBar1.Panels(1).set_Text("就绪");
            Command9.set_Enabled(true);
            end_message("极性测试完毕！");
            break;
    }
}

void Form1::start_pt_ratio_step() {
    expect_words_of(Step::PtRatio);
    send_after_pause(LINK_STAGE_CHANGE_MS, PORT_WAVE, WAVE_SELECT_PT_RATIO);
    send_after_gap(PORT_CUR, CUR_SELECT_PT);
    pt_freq = pt_ratio_frequency(vb::Val(Combo19.Text()), pt_freq);
    const TimedWord words[] = {
        {LINK_GAP_MS, PORT_CUR, CUR_SET_PT_FREQUENCY},
        {0, PORT_WAVE, WAVE_SET_PT_FREQUENCY},
        {0, PORT_CUR, pt_freq},
        {0, PORT_WAVE, pt_freq},
    };
    send_words(words);
}

void Form1::continue_after_fast_polarity(PolarityResult result) {
    const AfterFastPolarity next = after_fast_polarity(
        {auto_running, auto_polarity, auto_ratio, auto_rct, auto_demag, auto_excitation});
    if (next == AfterFastPolarity::Nothing) return;
    if (next == AfterFastPolarity::EndOfSequence) {
        end_automatic_sequence(AutomaticEnd::FastPolarityLast);
        return;
    }
    if (result == PolarityResult::Additive &&
        ask_to_continue_after_additive() != platform::MsgAnswer::OK) {
        Command20_Click();
        return;
    }
    link_pause(LINK_STAGE_CHANGE_MS);
    // A sequence stopped meanwhile (while the question was open) starts nothing more.
    if (!next_item_may_start()) return;
    if (next == AfterFastPolarity::RatioTest) {
        Command12_Click();
    } else {
        excitation_family_start();
    }
}

void Form1::no_polarity_found() {
    switch (polarity_owner(pt_polarity_running, auto_running)) {
        case PolarityOwner::PtPolarityRatio:
            Command9.set_Enabled(true);
            Command24_Click();
            wiring_fault_message();
            break;
        case PolarityOwner::CtPolarityAlone:
            link_gap();
            write_output_word(testctl::OUTPUT_WORD_IDLE);
            idle_look();
            Command9.set_Enabled(true);
            wiring_fault_message();
            break;
        case PolarityOwner::AutomaticSequence:
            end_automatic_sequence(AutomaticEnd::NoPolarity);
            break;
    }
}

void Form1::wiring_fault_message() {
    platform::runtime().message_box("请检查接线!", platform::MsgButtons::OK,
                                    platform::MsgIcon::Critical, "Abnormal tips");
}

}  // namespace app
