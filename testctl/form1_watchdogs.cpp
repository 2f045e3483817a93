// Form1: the watchdogs of the test dialogue with the boards. Each ends a test that a board left
// hanging through the test's own stop, and tells the operator after the stop has returned.

#include "app/form1.h"
#include "link/link_codes.h"
#include "platform/runtime.h"

namespace app {

namespace {

void watchdog_message(const std::string& text) {
    platform::runtime().message_box(text, platform::MsgButtons::OK, platform::MsgIcon::Critical,
                                    "停止输出");
}

}  // namespace

void Form1::Timer3_Timer() {
    zlink::CurrentBoardReceive& ack = link_state.current;
    if (ack.start_ack_count == 2) {
        auto_start_pending = pt_start_pending = burden_start_pending = ratio_start_pending =
            excitation_start_pending = 0;
        Timer3.set_Enabled(false);
        ack.start_ack_count = 0;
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
            Command20_Click();
            watchdog_message("请重新上电！");
        }
        return;
    }
    Timer3.set_Enabled(false);
    if (excitation_start_pending == 1 && ratio_start_pending != 1 && auto_start_pending != 1) {
        excitation_start_pending = 0;
        Command5_Click();
    } else if (burden_start_pending == 1) {
        burden_start_pending = 0;
        Command18_Click();
    } else if (ratio_start_pending == 1 && auto_start_pending != 1) {
        ratio_start_pending = 0;
        Command13_Click();
    } else if (pt_start_pending == 1) {
        pt_start_pending = 0;
        Command24_Click();
    } else if (auto_start_pending == 1) {
        Command20_Click();
    } else {
        return;
    }
    watchdog_message("请重新上电！");
}

void Form1::Timer4_Timer() {
    if (link_state.dc.voltage_answered == 1) {
        link_state.dc.voltage_answered = 0;
        Timer4.set_Enabled(false);
        return;
    }
    end_dialogue();
    link_gap();
    Command5_Click();
    if (ratio_running == 1) Command13_Click();
    Timer4.set_Enabled(false);
    watchdog_message("Rct测试时电压采集通信错误！");
}

void Form1::Timer5_Timer() {
    Timer5.set_Enabled(false);
    end_dialogue();
    link_gap();
    Command20_Click();
    watchdog_message("快速变比测试错误，请重新上电！");
}

}  // namespace app
