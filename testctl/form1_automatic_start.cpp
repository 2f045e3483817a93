// Form1: the start of the automatic tab. With the fast ratio ticked and not yet run it starts
// the coarse ratio check; otherwise it reads the test items and starts the first of them, and
// the receive handlers chain the others.

#include "app/form1.h"
#include "link/link_codes.h"
#include "platform/runtime.h"
#include "testctl/output_word.h"
#include "testctl/usage_log.h"

namespace app {

namespace {

using namespace zlink;

// The coarse ratio: the output at the fixed frequency words, then the primary reading with no
// output, which tells a wiring fault from a CT that can be measured.
constexpr TimedWord kFastRatioStart[] = {
    {LINK_GAP_MS, PORT_WAVE, WAVE_START_RATIO_STAGE},
    {0, PORT_VOLT, VOLT_SET_FREQUENCY},
    {LINK_GAP_MS, PORT_WAVE, WAVE_SET_FREQUENCY},
    {LINK_GAP_MS, PORT_WAVE, 80.0f},
    {0, PORT_VOLT, 50.0f},
    {LINK_GAP_MS, PORT_WAVE, WAVE_START_ERROR_STAGE},
    {SETTLE_MS, PORT_VOLT, VOLT_MEASURE_RATIO_PRIMARY},
};

}  // namespace

void Form1::Command19_Click() {
    // The fast ratio's end starts the sequence from its own handler, where that run has ended.
    open_new_run();
    running_look();
    write_output_word(testctl::OUTPUT_WORD_TEST);
    clear_serial_input();
    set_tabs_enabled({0, 2, 3, 1, 5, 6, 7}, false);
    Check13.set_Enabled(false);
    if (fast_ratio_pending == 1) {
        fast_ratio_start();
    } else {
        automatic_sequence_start();
    }
}

void Form1::fast_ratio_start() {
    StatusBar1.Panels(1).set_Text("快速变比...");
    enable_automatic_items(false);
    log_test_start(testctl::USAGE_SECTION_MANUAL, "CTKSBB", "CTKSBB");
    Text71.set_Text("");
    Timer5.set_Enabled(true);
    Command19.set_Enabled(false);
    Command20.set_Enabled(true);
    Command29[0].set_Enabled(false);
    fast_ratio_phase = 1;
    expect_words_of(Step::FastRatio);
    send_words(kFastRatioStart);
}

void Form1::automatic_sequence_start() {
    Check16.set_Enabled(false);
    polarity_answered = 0;
    auto_start_pending = 1;
    Command19.set_Enabled(false);
    Command20.set_Enabled(true);
    Command29[0].set_Enabled(false);
    // An unticked box leaves its item as the last stop left it (cleared).
    if (Check2.Value() == 1) {
        if (fast_polarity == 1) {
            auto_polarity = 2;
            Timer3.set_Enabled(true);
            link_pause(SETTLE_MS);
        } else {
            auto_polarity = 1;
        }
    }
    if (Check3.Value() == 1) auto_ratio = 1;
    if (Check1.Value() == 1) auto_rct = 1;
    ask_for_automatic_items();
    send_after_gap(PORT_WAVE, WAVE_TEST_BEGIN);
    enable_automatic_items(false);
    if (yjbm == MODEL_M_ONLY) Text71.set_Text("");
    for (forms::TextBox* box : {&Text50, &Text51, &Text52, &Text53, &Text54}) box->set_Text("");
    auto_running = 1;

    if (auto_polarity != 0) {
        Command9_Click();
    } else if (auto_ratio == 1) {
        Command12_Click();
    } else if (auto_rct == 1 || auto_demag == 1 || auto_excitation == 1) {
        excitation_family_start();
    } else {
        Command20_Click();
        platform::runtime().message_box("请选择试验项目！", platform::MsgButtons::OK,
                                        platform::MsgIcon::Critical, "警告");
    }
}

void Form1::ask_for_automatic_items() {
    // The items ticked are asked for from the start on: until this run has judged them, an
    // earlier run's verdict of them is no verdict of the CT, however the sequence ends.
    const bool ratio = auto_ratio == 1;
    const bool excitation = ratio || auto_rct == 1 || auto_demag == 1 || auto_excitation == 1;
    if (excitation) ct_results.excitation_awaited = true;
    if (ratio) ct_results.ratio_awaited = true;
    if (excitation || ratio) show_overall_result();
}

}  // namespace app
