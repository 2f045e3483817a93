// Form1: the one place that writes the output word, the idle word owed when the output path
// was busy, and the shutdown's idle word.

#include <functional>

#include "app/form1.h"
#include "forms/errors.h"
#include "platform/runtime.h"
#include "testctl/output_path_release.h"
#include "testctl/output_word.h"

namespace app {

void Form1::write_output_word(std::uint8_t level) {
    // No test switches the output on while a board's port is not open: the words to that
    // board would be lost and nothing would ever end the test. The start fails instead, and
    // its event's end stops it and tells the operator.
    const bool boards_reachable = MSComm1.PortOpen() && MSComm2.PortOpen() && MSComm4.PortOpen();
    const bool switches_on =
        level != testctl::OUTPUT_WORD_IDLE && level != testctl::OUTPUT_WORD_STARTUP;
    if (switches_on && !boards_reachable) vb::raise(forms::err::kPortNotOpen);
    // An idle word waits for the path at most once per event, and never while one is owed
    // already: the retry beside the window writes it as soon as the path takes it, and the
    // window goes on meanwhile (a stop behind a refused switch-on, an alarm behind a refused
    // take-back, the error's end behind them).
    if (level == testctl::OUTPUT_WORD_IDLE &&
        (output_state_->idle_owed() || word_refused_in_this_event())) {
        owe_idle_word();
        return;
    }
    // A board's alarm that waits to be handled: the output never goes on for a test it is about
    // to end, whoever starts it (an operator's click that overtook the alarm, a step or an item
    // a handler chains). The look comes once the output path is held, right before the word,
    // so that an alarm that came while the path was busy is seen too, and once more right after
    // the word, so that one that came while the board library wrote it takes the word back at
    // once.
    std::function<bool()> no_alarm_waits;
    if (switches_on) no_alarm_waits = [this] { return !alarm_word_waiting(); };
    const testctl::OutputWrite outcome = testctl::write_output_word(
        io_mode, output_providers, level, no_alarm_waits, output_state_.get());
    using testctl::OutputWrite;
    if (outcome == OutputWrite::Failed || outcome == OutputWrite::TakeBackRefused) {
        note_refused_word();
    }
    // The idle word the path refused is owed, the take-back's as any other.
    if (outcome == OutputWrite::TakeBackRefused ||
        (outcome == OutputWrite::Failed && level == testctl::OUTPUT_WORD_IDLE)) {
        owe_idle_word();
    }
    if (outcome == OutputWrite::Withheld || outcome == OutputWrite::TakenBack ||
        outcome == OutputWrite::TakeBackRefused) {
        // The handler ends here with the output idle (its idle word owed, should the path not
        // take it); the alarm then runs as its own event and stops what runs. A start refused
        // before it set anything running takes its running look back.
        if (!any_test_runs()) idle_look();
        cut_handler();
    }
    // The path stayed busy (another program holds the board library's lock): the test cannot
    // run. Its event's end stops it (the idle word, owed until it goes out) and says why.
    // A start refused before it set anything running takes its running look back, as above.
    if (outcome == OutputWrite::Failed && switches_on) {
        if (!any_test_runs()) idle_look();
        vb::raise(testctl::kErrOutputPathBusy);
    }
}

void Form1::note_refused_word() {
    if (platform::has_runtime()) refused_in_event_ = platform::runtime().gate().current_event();
}

bool Form1::word_refused_in_this_event() const {
    if (!platform::has_runtime() || refused_in_event_ == 0) return false;
    return platform::runtime().gate().current_event() == refused_in_event_;
}

void Form1::owe_idle_word() {
    if (!output_state_->owe_idle()) return;  // its retry runs already
    if (!platform::has_runtime()) {
        output_state_->retry_stopped();
        return;
    }
    // The retry shares with the window only the path (held for each try) and its state.
    idle_word_retry_ = platform::runtime().start_beside(
        testctl::kIdleWordRetryMs,
        [state = output_state_, mode = io_mode, providers = output_providers] {
            return testctl::retry_owed_idle_word(mode, providers, *state);
        });
}

void Form1::stop_idle_word_retry() {
    if (idle_word_retry_ && platform::has_runtime()) {
        platform::runtime().stop_beside(*idle_word_retry_);
    }
    idle_word_retry_.reset();
    output_state_->retry_stopped();
}

void Form1::leave_output_idle_and_release() {
    // The shutdown takes the owed idle word over from the retry.
    stop_idle_word_retry();
    testctl::leave_idle_and_release(io_mode, output_providers, *output_state_,
                                    testctl::kShutdownIdleWordLimitMs);
}

}  // namespace app
