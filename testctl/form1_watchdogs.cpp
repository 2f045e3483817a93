// Form1: the watchdogs of the test dialogue with the boards. Each guards one step of the
// dialogue and acts only while that step is current: it ends a test that a board left hanging
// through the stop of whatever runs, and tells the operator after the stop has returned. Every
// end of the dialogue disarms them.

#include "app/form1.h"
#include "link/link_codes.h"
#include "platform/runtime.h"

namespace app {

namespace {

using zlink::Step;

void watchdog_message(const std::string& text) {
    platform::runtime().message_box(text, platform::MsgButtons::OK, platform::MsgIcon::Critical,
                                    "停止输出");
}

}  // namespace

void Form1::disarm_dialogue_watchdogs() {
    Timer3.set_Enabled(false);
    Timer4.set_Enabled(false);
    Timer5.set_Enabled(false);
}

void Form1::Timer3_Timer() {
    zlink::CurrentBoardReceive& ack = link_state.current;
    if (ack.start_ack_count == 2) {
        auto_start_pending = pt_start_pending = burden_start_pending = ratio_start_pending =
            excitation_start_pending = 0;
        Timer3.set_Enabled(false);
        ack.start_ack_count = 0;
        return;
    }
    // It guards a start request, and the fast polarity's result: past those steps there is
    // nothing left for it to watch.
    if (link_state.step != Step::StartAck && link_state.step != Step::Polarity) {
        Timer3.set_Enabled(false);
        return;
    }
    if (auto_polarity == 2) {
        // The fast polarity of the automatic sequence: the polarity result is the answer.
        if (auto_start_pending != 1) return;  // looks again at the next tick
        auto_start_pending = 0;
        Timer3.set_Enabled(false);
        if (polarity_answered == 1) {
            polarity_answered = 0;
        } else {
            end_test_abnormally();
            watchdog_message("请重新上电！");
        }
        return;
    }
    Timer3.set_Enabled(false);
    if (excitation_start_pending != 1 && burden_start_pending != 1 && ratio_start_pending != 1 &&
        pt_start_pending != 1 && auto_start_pending != 1) {
        return;
    }
    // The start that was not acknowledged ends with the test it belongs to (the ratio test, not
    // its excitation run; inside the automatic sequence the sequence).
    end_test_abnormally();
    watchdog_message("请重新上电！");
}

void Form1::Timer4_Timer() {
    if (link_state.dc.voltage_answered == 1 || link_state.step != Step::DcStage) {
        link_state.dc.voltage_answered = 0;
        Timer4.set_Enabled(false);
        return;
    }
    end_dialogue();
    link_gap();
    end_test_abnormally();
    watchdog_message("Rct测试时电压采集通信错误！");
}

void Form1::Timer5_Timer() {
    Timer5.set_Enabled(false);
    if (link_state.step != Step::FastRatio) return;
    end_dialogue();
    link_gap();
    end_test_abnormally();
    watchdog_message("快速变比测试错误，请重新上电！");
}

}  // namespace app
