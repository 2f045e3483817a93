// Form1: what the stop commands share: the idle look, tab and item unlocking, the end message
// and the idle output word after the last stop word.

#include "app/form1.h"
#include "link/link_codes.h"
#include "platform/runtime.h"
#include "testctl/output_word.h"

namespace app {

namespace {

constexpr vb::Color kIdleTeal = vb::RGB(0, 125, 141);
constexpr vb::Color kWhite = vb::RGB(255, 255, 255);

}  // namespace

void Form1::idle_look() {
    StatusBar1.set_BackColor(kIdleTeal);
    set_statusbar(kIdleTeal, kWhite, 3, "查看接线图");
    StatusBar1.Panels(2).set_Text("");
}

void Form1::set_tabs_enabled(std::initializer_list<int> tabs, bool enabled) {
    for (int tab : tabs) SSTab1.set_TabEnabled(tab, enabled);
}

void Form1::enable_automatic_items(bool enabled) {
    for (forms::CheckBox* box :
         {&Check1, &Check2, &CheckBox1, &Check3, &Check4, &Check5, &Check11}) {
        box->set_Enabled(enabled);
    }
    // Whatever ends the automatic sequence gives back the ratio-format choice its start locked;
    // the fast ratio never locks it, so only giving back touches it.
    if (enabled) Check16.set_Enabled(true);
}

void Form1::end_message(const std::string& text) {
    // Once the program is to end (its shutdown runs, or a signal or the window's close asked
    // for it), a box would only hold the program on its way out: the stop tells nothing.
    if (unloading_ || platform::runtime().end_requested()) return;
    // A test whose switch-on the output path refused has no end to tell: the refusal says why
    // it ended.
    if (link_state.end_message_withheld == 1) return;
    platform::runtime().message_box(text, platform::MsgButtons::OK, platform::MsgIcon::Information,
                                    "停止输出");
}

void Form1::idle_output_after_gap() {
    link_gap();
    write_output_word(testctl::OUTPUT_WORD_IDLE);
}

void Form1::clear_running_flags() {
    for (std::int16_t* flag : {&ratio_running,
                               &excitation_running,
                               &rct_running,
                               &demag_running,
                               &burden_running,
                               &polarity_running,
                               &pt_polarity_running,
                               &pt_ratio_running,
                               &pt_excitation_running,
                               &auto_running,
                               &fast_ratio_phase,
                               &excitation_started,
                               &excitation_start_pending,
                               &ratio_start_pending,
                               &burden_start_pending,
                               &pt_start_pending,
                               &auto_start_pending,
                               &auto_polarity,
                               &auto_ratio,
                               &auto_rct,
                               &auto_demag,
                               &auto_excitation}) {
        *flag = 0;
    }
}

}  // namespace app
