// Form1: the stop orders of the board alarms, the receive handlers' error path.

#include <string>

#include "app/form1.h"
#include "forms/error_regime.h"
#include "platform/runtime.h"
#include "testctl/output_word.h"

namespace app {

using forms::skip_on_error;

zlink::RunningFlags Form1::running_flags() const {
    return {auto_running,     fast_ratio_phase,     ratio_running,  excitation_running,
            rct_running,      demag_running,        burden_running, pt_polarity_running,
            pt_ratio_running, pt_excitation_running};
}

void Form1::call_stop_command(zlink::StopCommand command) {
    using enum zlink::StopCommand;
    switch (command) {
        case None:
            return;
        case C5:
            Command5_Click();
            return;
        case C13:
            Command13_Click();
            return;
        case C14:
            Command14_Click();
            return;
        case C16:
            Command16_Click();
            return;
        case C18:
            Command18_Click();
            return;
        case C20:
            Command20_Click();
            return;
        case C24:
            Command24_Click();
            return;
    }
}

void Form1::run_stop_order(zlink::StopOrder order) {
    const zlink::StopCommand stop = zlink::choose_stop(order, running_flags());
    // The test ends now: nothing the boards still send of it is taken, whatever its stop does
    // first.
    if (stop != zlink::StopCommand::None) end_dialogue();
    call_stop_command(stop);
}

void Form1::alarm_stop_and_tell(zlink::StopOrder order, const std::string& text) {
    alarm_stop = 1;
    run_stop_order(order);
    platform::runtime().message_box(text, platform::MsgButtons::OK, platform::MsgIcon::Critical,
                                    "异常提示");
    // The alarm has been handled: a later normal end must not be taken for an alarm's end
    // (the excitation stop's tail and the ratio stop read the flag).
    alarm_stop = 0;
}

void Form1::receive_error_path(const vb::RuntimeError& error, std::string_view board_word) {
    try {
        run_stop_order(zlink::StopOrder::Error);
    } catch (const vb::RuntimeError&) {
        // The stop failed half-way (a port that cannot be written, say): nothing may be left
        // switched on or counted as running, and the operator still gets the one message.
        skip_on_error([&] { write_output_word(testctl::OUTPUT_WORD_IDLE); });
        clear_running_flags();
    }
    alarm_stop = 0;
    platform::runtime().message_box(
        "测试出现异常！" + std::string(board_word) + std::to_string(error.number()) + "。",
        platform::MsgButtons::OK, platform::MsgIcon::Critical, "异常提示");
}

}  // namespace app
