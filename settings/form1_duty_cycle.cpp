// Form1: winding and terminal numbers, the duty cycle with its times, and the rated Ktd and Ts.

#include "app/form1.h"
#include "settings/form1_entry_filter.h"

namespace app {

namespace {
constexpr int kWindingBoxes = 3;
}  // namespace

void Form1::Combo20_Change(int index) {
    if (index < 0 || index >= kWindingBoxes) return;
    settings::filter_box(Combo20[index], settings::filters::winding_number);
}

void Form1::Combo20_LostFocus(int index) {
    if (index < 0 || index >= kWindingBoxes) return;
    forms::ComboBox& box = Combo20[index];
    if (box.Text().empty()) box.set_Text(index == 2 ? "2" : "1");
    store_setting(settings::pairs::ct_winding[index], box.Text());
}

void Form1::Combo15_Click() {
    ct_params[ct::duty_cycle] = Combo15.Text();
    const std::string& cycle = Combo15.Text();
    if (cycle != "C-O-C-O" && cycle != "C-O") return;
    const bool second_cycle = cycle == "C-O-C-O";
    for (forms::TextBox* box : {&Text59, &Text60, &Text61}) box->set_Enabled(second_cycle);
    for (int i : {2, 3, 4}) Label51[i].set_Enabled(second_cycle);
}

void Form1::Text19_Change() {
    settings::filter_box(Text19, settings::filters::duty_time);
    ct_params[ct::t_al1_ms] = Text19.Text();
}

void Form1::Text58_Change() {
    settings::filter_box(Text58, settings::filters::duty_time);
    ct_params[ct::t1_ms] = Text58.Text();
}

void Form1::Text59_Change() {
    settings::filter_box(Text59, settings::filters::duty_time);
    ct_params[ct::t2_ms] = Text59.Text();
}

void Form1::Text60_Change() {
    settings::filter_box(Text60, settings::filters::duty_time);
    ct_params[ct::t_al2_ms] = Text60.Text();
}

void Form1::Text61_Change() {
    settings::filter_box(Text61, settings::filters::duty_time);
    ct_params[ct::tfr_ms] = Text61.Text();
}

void Form1::Text68_Change() {
    settings::filter_box(Text68, settings::filters::transient_factor);
    ct_params[ct::rated_ktd] = Text68.Text();
}

void Form1::Text68_Click() {
    ct_params[ct::rated_ktd] = Text68.Text();
}

void Form1::Text69_Change() {
    settings::filter_box(Text69, settings::filters::transient_factor);
    ct_params[ct::rated_ts_ms] = Text69.Text();
}

}  // namespace app
