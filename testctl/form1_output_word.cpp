// Form1: the one place that writes the output word, the idle word owed when the output path
// was busy, and the shutdown's idle word.

#include <functional>

#include "app/form1.h"
#include "forms/error_regime.h"
#include "forms/errors.h"
#include "platform/runtime.h"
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
    // A board's alarm that waits to be handled: the output never goes on for a test it is about
    // to end, whoever starts it (an operator's click that overtook the alarm, a step or an item
    // a handler chains). The look comes once the output path is held, right before the word,
    // so that an alarm that came while the path was busy is seen too, and once more right after
    // the word, so that one that came while the board library wrote it takes the word back at
    // once.
    std::function<bool()> no_alarm_waits;
    if (switches_on) no_alarm_waits = [this] { return !alarm_word_waiting(); };
    const testctl::OutputWrite outcome =
        testctl::write_output_word(io_mode, output_providers, level, no_alarm_waits);
    note_output_word(level, outcome == testctl::OutputWrite::Written ||
                                outcome == testctl::OutputWrite::TakenBack);
    if (outcome == testctl::OutputWrite::Withheld || outcome == testctl::OutputWrite::TakenBack) {
        // The handler ends here with the output idle (its idle word owed, should the path not
        // take it); the alarm then runs as its own event and stops what runs. A start refused
        // before it set anything running takes its running look back.
        if (!any_test_runs()) idle_look();
        cut_handler();
    }
    // The path stayed busy (another program holds the board library's lock): the test cannot
    // run. Its event's end stops it (the idle word, owed until it goes out) and says why.
    // A start refused before it set anything running takes its running look back, as above.
    if (outcome == testctl::OutputWrite::Failed && switches_on) {
        if (!any_test_runs()) idle_look();
        vb::raise(testctl::kErrOutputPathBusy);
    }
}

void Form1::note_output_word(std::uint8_t level, bool written) {
    if (written) {
        last_output_word_ = level;
        stop_idle_word_retry();
        return;
    }
    // An idle word the path did not take is owed: tried again until it goes out, or until a
    // later word goes out in its place.
    if (level == testctl::OUTPUT_WORD_IDLE && !idle_word_retry_ && platform::has_runtime()) {
        idle_word_retry_ = platform::runtime().start_timer(testctl::kIdleWordRetryMs,
                                                           [this] { retry_idle_word(); });
    }
}

void Form1::retry_idle_word() {
    forms::skip_on_error([&] { write_output_word(testctl::OUTPUT_WORD_IDLE); });
}

void Form1::stop_idle_word_retry() {
    if (idle_word_retry_ && platform::has_runtime())
        platform::runtime().stop_timer(*idle_word_retry_);
    idle_word_retry_.reset();
}

void Form1::set_output_idle_before_release() {
    stop_idle_word_retry();
    // Whatever was last written (the start-up word while the identity handshake runs, a test's
    // word), the output ends idle before the path is let go. A path that never took a word (its
    // set-up failed before the first) is left as it is: its lines were never driven.
    if (io_mode == testctl::IO_MODE_NONE || !last_output_word_.has_value() ||
        *last_output_word_ == testctl::OUTPUT_WORD_IDLE) {
        return;
    }
    platform::Runtime& rt = platform::runtime();
    const platform::Millis began = rt.now_ms();
    for (;;) {
        try {
            if (testctl::write_output_word(io_mode, output_providers, testctl::OUTPUT_WORD_IDLE) ==
                testctl::OutputWrite::Written) {
                last_output_word_ = testctl::OUTPUT_WORD_IDLE;
                return;
            }
        } catch (const vb::RuntimeError&) {
            return;  // a path that cannot be reached at all takes no word, however often tried
        }
        if (rt.now_ms() - began >= testctl::kShutdownIdleWordLimitMs) return;
        rt.sleep(testctl::kIdleWordRetryMs);
    }
}

}  // namespace app
