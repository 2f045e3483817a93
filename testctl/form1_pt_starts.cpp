// Form1: the starts of the PT tests and the PT report's date and time. Both starts first ask
// the operator to confirm the wiring; the polarity-ratio start waits for the current board's
// acknowledgement with the output in its pre-check state, the excitation start hands over to
// the excitation run that the CT uses.

#include "app/form1.h"
#include "link/link_codes.h"
#include "platform/date_text.h"
#include "platform/runtime.h"
#include "testctl/output_word.h"
#include "testctl/usage_log.h"

namespace app {

namespace {

constexpr std::initializer_list<int> kTabsBesidePt = {0, 2, 3, 4, 1, 6, 7};

bool wiring_confirmed() {
    return platform::runtime().message_box(
               "请检查接线，错误的接线可能会造成仪器损坏，单击“确定”开始测试！",
               platform::MsgButtons::OKCancel, platform::MsgIcon::Information,
               "提示") == platform::MsgAnswer::OK;
}

}  // namespace

void Form1::Command21_Click() {
    if (!wiring_confirmed()) return;
    running_look();
    reset_pt_readings();
    write_output_word(testctl::OUTPUT_WORD_PT_PRECHECK);
    log_test_start(testctl::USAGE_SECTION_PT, "PTBBJX", "PTBBJX");
    clear_serial_input();
    StatusBar1.Panels(1).set_Text("干扰测量...");
    set_tabs_enabled(kTabsBesidePt, false);
    pt_start_pending = 1;
    pt_polarity_running = 1;
    pt_ratio_running = 1;
    for (forms::TextBox* box : {&Text31, &Text38, &Text72}) box->set_Text("");
    Command21.set_Enabled(false);
    Command23.set_Enabled(false);
    Command24.set_Enabled(true);
    Command30.set_Enabled(false);
    Command26.set_Enabled(false);
    send_start_request();
}

void Form1::Command23_Click() {
    if (!wiring_confirmed()) return;
    running_look();
    write_output_word(testctl::OUTPUT_WORD_TEST);
    ct_curve_ready = 0;
    pt_curve_ready = 0;
    log_test_start(testctl::USAGE_SECTION_PT, "PTLC", "PTLC");
    set_tabs_enabled(kTabsBesidePt, false);
    MSFlexGrid4.set_Enabled(false);
    Command23.set_Enabled(false);
    Command24.set_Enabled(true);
    Command30.set_Enabled(false);
    Command26.set_Enabled(false);
    pt_excitation_running = 1;
    excitation_family_start();
}

void Form1::Command25_Click() {
    const platform::LocalDateTime now = platform::runtime().local_now();
    Text57.set_Text(platform::short_date_text(now));
    Text62.set_Text(platform::long_time_text(now));
}

}  // namespace app
