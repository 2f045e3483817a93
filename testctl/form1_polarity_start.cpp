// Form1: the polarity start. It serves the CT polarity test on its own, the automatic
// sequence (fast polarity at once, or normal polarity after the ratio test) and the polarity
// step of the PT polarity-ratio test. The result comes from the current board and ends the
// run there; a start during a running polarity only repaints the running look.

#include "app/form1.h"
#include "link/link_codes.h"
#include "platform/runtime.h"
#include "testctl/output_word.h"
#include "testctl/usage_log.h"

namespace app {

using namespace zlink;

void Form1::Command9_Click() {
    running_look();
    Command9.set_Enabled(false);
    clear_serial_input();
    if (polarity_running != 0) return;
    polarity_running = 1;
    write_output_word(testctl::OUTPUT_WORD_TEST);
    if (auto_running == 1) {
        log_test_start(testctl::USAGE_SECTION_AUTO, "CTJX", "ZDCTJX");
    } else {
        log_test_start(testctl::USAGE_SECTION_MANUAL, "CTJX", "CTJX");
    }
    if (auto_running != 1 || auto_polarity == 2) {
        send_polarity_start();
    } else if (auto_polarity == 1) {
        // Normal polarity is measured after the ratio stage, with an amplitude from the ratio.
        link_gap();
        Command12_Click();
    }
}

void Form1::send_polarity_start() {
    polarity_amplitude = POLARITY_MIN_AMPLITUDE;
    send_polarity_pulse(polarity_amplitude);
}

void Form1::send_polarity_pulse(float amplitude) {
    StatusBar1.Panels(1).set_Text("极性...");
    expect_words_of(Step::Polarity);
    send_after_gap(PORT_VOLT, VOLT_START_POLARITY);
    link_state.polarity_pulse_out = 1;
    const zlink::TimedWord words[] = {
        {LINK_GAP_MS, PORT_WAVE, WAVE_START_POLARITY},
        {LINK_GAP_MS, PORT_WAVE, amplitude},
        {0, PORT_CUR, CUR_START_POLARITY},
    };
    send_words(words);
    Text27.set_Text("");
}

void Form1::stop_polarity_test() {
    // The board has not answered, or the test must end: the pulse is ended and the output
    // released, so that the test set is not left switched for a test nobody waits for any
    // more; the result that may still come is not taken.
    end_dialogue();
    idle_look();
    StatusBar1.Panels(1).set_Text("就绪");
    end_polarity_step();
    idle_output_after_gap();
    end_message("极性测试结束！");
}

void Form1::end_polarity_step() {
    if (polarity_running == 0) return;
    polarity_running = 0;
    // The voltage board is told the end of a pulse it was told to start, and of no other: the
    // sequence with normal polarity holds its polarity step open through the ratio test, before
    // its pulse.
    if (link_state.polarity_pulse_out == 1) end_polarity_pulse();
    Command9.set_Enabled(true);
}

void Form1::end_polarity_pulse() {
    link_state.polarity_pulse_out = 0;
    send_after_gap(PORT_VOLT, VOLT_END_POLARITY);
}

}  // namespace app
