// Form1: the automatic CT sequence ended by a polarity result. Normal polarity, measured after
// the ratio stage, is the last item; a fast polarity with no item after it is the last too;
// no polarity at all stops the sequence through its stop command. A turns ratio beyond any CT
// means the primary was not connected: the operator is told after the end message.

#include "app/form1.h"
#include "eval/ratio_evaluation.h"
#include "link/link_codes.h"
#include "platform/runtime.h"
#include "testctl/output_word.h"

namespace app {

using zlink::AutomaticEnd;

namespace {

void primary_wiring_message() {
    platform::runtime().message_box("变比值过大，请检查一次侧接线！", platform::MsgButtons::OK,
                                    platform::MsgIcon::Critical, "停止输出");
}

}  // namespace

void Form1::automatic_buttons_idle() {
    auto_running = 0;
    Command19.set_Enabled(true);
    Command20.set_Enabled(false);
    Command29[0].set_Enabled(true);
}

void Form1::close_automatic_sequence(bool keep_fast_polarity) {
    // The fast ratio's hand-over to the sequence had cleared the pending fast ratio.
    if (Check13.Value() == 1) fast_ratio_pending = 1;
    enable_automatic_items(true);
    automatic_buttons_idle();
    auto_start_pending = 0;
    auto_rct = auto_ratio = auto_demag = auto_excitation = 0;
    if (!keep_fast_polarity) auto_polarity = 0;
    set_tabs_enabled({0, 1, 2, 3, 4, 5, 6, 7}, true);
}

void Form1::end_automatic_sequence(AutomaticEnd end) {
    switch (end) {
        case AutomaticEnd::PolarityLast:
            write_output_word(testctl::OUTPUT_WORD_IDLE);
            close_automatic_sequence(false);
            end_message("自动单元测试结束！");
            if (eval::turns_ratio_implausible(ct_results.ratio.turns_ratio)) {
                Text51.set_Text("");
                Text27.set_Text("");
                primary_wiring_message();
            }
            break;
        case AutomaticEnd::NoPolarity:
            Command9.set_Enabled(true);
            idle_look();
            idle_output_after_gap();
            alarm_stop = 0;
            Check13.set_Enabled(true);
            Check16.set_Enabled(true);
            // No polarity is a failed reading: the sequence's stop ends it, its ratio test
            // included, without a verdict.
            end_test_abnormally();
            wiring_fault_message();
            StatusBar1.Panels(1).set_Text("就绪");
            if (fast_polarity == 0 && eval::turns_ratio_implausible(ct_results.ratio.turns_ratio)) {
                primary_wiring_message();
            }
            break;
        case AutomaticEnd::FastPolarityLast:
            idle_look();
            idle_output_after_gap();
            alarm_stop = 0;
            Check13.set_Enabled(true);
            Check16.set_Enabled(true);
            // The fast-polarity choice stays for the next start of the sequence.
            close_automatic_sequence(true);
            end_message("自动单元测试结束！");
            break;
    }
}

}  // namespace app
