// Form1: the primary time constant Tp, the rated Kssc, and the temperature the measured winding
// resistance is converted to.

#include "app/form1.h"
#include "settings/burden_rules.h"
#include "settings/form1_entry_filter.h"

namespace app {

namespace {

bool blank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

}  // namespace

void Form1::Combo11_Change() {
    settings::filter_box(Combo11, settings::filters::time_constant);
    ct_params[ct::tp_ms] = Combo11.Text();
}

void Form1::Combo11_Click() {
    ct_params[ct::tp_ms] = Combo11.Text();
}

void Form1::Combo12_Change() {
    settings::filter_box(Combo12, settings::filters::time_constant);
    ct_params[ct::rated_kssc] = Combo12.Text();
}

void Form1::Combo12_Click() {
    ct_params[ct::rated_kssc] = Combo12.Text();
}

void Form1::Combo13_Change() {
    settings::filter_box(Combo13, settings::filters::conversion_temperature);
    show_converted_resistance();
    store_setting(settings::pairs::ct_conversion_temperature, Combo13.Text());
}

void Form1::Combo13_Click() {
    show_converted_resistance();
    store_setting(settings::pairs::ct_conversion_temperature, Combo13.Text());
}

void Form1::show_converted_resistance() {
    // A resistance box left blank (nothing measured yet, or the results cleared) means there
    // is no measurement to convert, whatever value the measurement member still holds.
    const auto converted =
        settings::converted_resistance({ct_results.rct_measured, !blank(Text28.Text()),
                                        ct_params[ct::ct_temperature], Combo13.Text()});
    if (converted) {
        Text70.set_Text(*converted);
    } else if (!blank(Text70.Text())) {
        Text70.set_Text("");
    }
}

}  // namespace app
