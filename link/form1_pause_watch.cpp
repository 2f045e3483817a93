// Form1: what a running test's pause watches for. The operator's stop of the running test, a
// board's alarm word and the program's own end must not wait behind the rest of a handler's
// words: a pause that sees one waiting cuts the handler short (link/form1_link.cpp).

#include "app/form1.h"
#include "app/hot_keys.h"
#include "link/send_rules.h"
#include "platform/runtime.h"

namespace app {

bool Form1::stop_or_alarm_waiting() {
    // The program's own end stops the running test as well: its shutdown runs the stop.
    return platform::runtime().end_requested() || alarm_word_waiting() || stop_input_waiting();
}

bool Form1::alarm_word_waiting() {
    // What has come on a line and still waits with its device (the driver, the reader) is as
    // much there as what a control holds: it is taken in first (nothing dropped), so that no
    // check misses an alarm the program has only not read yet.
    for (forms::SerialControl* line : {&MSComm1, &MSComm2, &MSComm4}) line->CollectInput();
    return zlink::alarm_waits(zlink::Board::Wave, MSComm1.PeekInput()) ||
           zlink::alarm_waits(zlink::Board::Volt, MSComm2.PeekInput()) ||
           zlink::alarm_waits(zlink::Board::Cur, MSComm4.PeekInput());
}

bool Form1::stop_input_waiting() const {
    const hot_keys::KeyFlags flags = key_flags();
    const int page = SSTab1.Tab();
    const auto key_stops = [&](int key) {
        if (hot_keys::f3_releases_polarity(key, flags)) return true;
        for (int block = 0; block < hot_keys::key_blocks(page); ++block) {
            if (hot_keys::key_action(page, block, key, flags).stop) return true;
        }
        return false;
    };
    const auto button_stops = [&](const platform::OperatorInput& input) {
        for (const forms::CommandButton* stop :
             {&Command5, &Command13, &Command14, &Command16, &Command18, &Command20, &Command24}) {
            if (stop->Name() == input.control && stop->Enabled()) return true;
        }
        return false;
    };
    return platform::runtime().gate().operator_input_waiting(
        [&](const platform::OperatorInput& input) {
            switch (input.kind) {
                case platform::OperatorInput::Kind::Click:
                    return button_stops(input);
                case platform::OperatorInput::Kind::KeyUp:
                    return key_stops(input.key_code);
                case platform::OperatorInput::Kind::KeyDown:
                case platform::OperatorInput::Kind::Other:
                    break;
            }
            return false;
        });
}

}  // namespace app
