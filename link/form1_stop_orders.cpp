// Form1: how a test ends when something other than the operator ends it. One place decides
// what every board alarm does, and one order finds the stop of whatever runs or waits for its
// acknowledgement; the receive handlers' error path, the failed readings and a stray identity
// reply end the test the same way.

#include <functional>
#include <optional>
#include <string>

#include "app/form1.h"
#include "forms/error_regime.h"
#include "platform/runtime.h"
#include "testctl/output_word.h"

namespace app {

using forms::skip_on_error;

namespace {

// A flag of the window raised while an abnormal end runs its stop (no verdict, no end message),
// back as it was afterwards, so that a normal end may tell again.
class RaisedWhileEnding {
  public:
    explicit RaisedWhileEnding(std::int16_t& flag) : flag_(flag), was_(flag) { flag_ = 1; }
    ~RaisedWhileEnding() { flag_ = was_; }
    RaisedWhileEnding(const RaisedWhileEnding&) = delete;
    RaisedWhileEnding& operator=(const RaisedWhileEnding&) = delete;

  private:
    std::int16_t& flag_;
    std::int16_t was_;
};

}  // namespace

zlink::RunningFlags Form1::running_flags() const {
    zlink::RunningFlags f;
    f.auto_running = auto_running;
    f.fast_ratio_phase = fast_ratio_phase;
    f.ratio_running = ratio_running;
    f.excitation_running = excitation_running;
    f.rct_running = rct_running;
    f.demag_running = demag_running;
    f.burden_running = burden_running;
    f.pt_polarity_running = pt_polarity_running;
    f.pt_ratio_running = pt_ratio_running;
    f.pt_excitation_running = pt_excitation_running;
    f.auto_start_pending = auto_start_pending;
    f.excitation_started = excitation_started;
    f.excitation_start_pending = excitation_start_pending;
    f.burden_start_pending = burden_start_pending;
    f.pt_start_pending = pt_start_pending;
    f.polarity_running = polarity_running;
    return f;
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
        case Polarity:
            stop_polarity_test();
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

bool Form1::any_test_runs() const {
    return zlink::choose_stop(zlink::StopOrder::Error, running_flags()) != zlink::StopCommand::None;
}

void Form1::end_test_abnormally(zlink::StopOrder order) {
    end_dialogue();
    const RaisedWhileEnding no_verdict(link_state.abnormal_end);
    run_stop_order(order);
}

void Form1::stop_for_alarm() {
    // The output goes to its safe state before anything else, whatever runs: with nothing
    // running the alarm stops nothing more and only tells.
    write_output_word(testctl::OUTPUT_WORD_IDLE);
    alarm_stop = 1;
    end_test_abnormally();
}

void Form1::alarm_stop_and_tell(const std::string& text, const std::string& title) {
    stop_for_alarm();
    platform::runtime().message_box(text, platform::MsgButtons::OK, platform::MsgIcon::Critical,
                                    title);
    // The alarm has been handled: a later normal end must not be taken for an alarm's end
    // (the excitation stop's tail reads the flag).
    alarm_stop = 0;
}

void Form1::receive_error_path(const vb::RuntimeError& error, std::string_view board_word) {
    const auto stop = [&] {
        try {
            end_test_abnormally();
        } catch (const vb::RuntimeError&) {
            // The stop failed half-way (a port that cannot be written, say): nothing may be
            // left switched on or counted as running, and the operator still gets the message.
            skip_on_error([&] { write_output_word(testctl::OUTPUT_WORD_IDLE); });
            clear_running_flags();
        }
    };
    end_test_for_error(
        error.number(), stop,
        "测试出现异常！" + std::string(board_word) + std::to_string(error.number()) + "。");
}

void Form1::end_test_for_error(int error_number, const std::function<void()>& stop,
                               const std::string& fault_text) {
    // A switch-on that the output path refused (another program holds the output port) ends
    // the test for a reason the operator can act on, not by a fault of the test: wherever it
    // was refused, at a click or inside a board's handler, the one message says so, and the
    // stop tells no end of the test before it.
    const bool output_refused = error_number == testctl::kErrOutputPathBusy;
    {
        std::optional<RaisedWhileEnding> untold;
        if (output_refused) untold.emplace(link_state.end_message_withheld);
        stop();
    }
    alarm_stop = 0;
    if (output_refused) {
        platform::runtime().message_box(testctl::kOutputPathBusyText, platform::MsgButtons::OK,
                                        platform::MsgIcon::Critical, "停止输出");
        return;
    }
    platform::runtime().message_box(fault_text, platform::MsgButtons::OK,
                                    platform::MsgIcon::Critical, "异常提示");
}

}  // namespace app
