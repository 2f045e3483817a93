// Form1: the rated values of the CT (extension, accuracy, power factor, ALF or FS, rated
// currents, frequency).

#include "app/form1.h"
#include "settings/form1_entry_filter.h"
#include "vb/convert.h"

namespace app {

namespace {

constexpr const char* kKtdFromDutyCycle = "按循环";
constexpr const char* kKtdTyped = "按Ktd";

}  // namespace

void Form1::Combo2_Click() {
    ct_params[ct::extension] = Combo2.Text();
    const std::string& method = Combo2.Text();
    if (method == kKtdFromDutyCycle) {
        Label60.set_Enabled(true);
        Combo15.set_Enabled(true);
        Frame10.set_Enabled(true);
        Label24.set_Enabled(false);
        Text68.set_Enabled(false);
        Label25.set_Enabled(true);
        Combo11.set_Enabled(true);
        if (Combo15.Text() == "C-O") {
            Label51[0].set_Enabled(true);
            Label51[1].set_Enabled(true);
            Text19.set_Enabled(true);
            Text58.set_Enabled(true);
        } else if (Combo15.Text() == "C-O-C-O") {
            for (int i = 0; i <= 4; ++i) Label51[i].set_Enabled(true);
            for (forms::TextBox* box : {&Text19, &Text58, &Text59, &Text60, &Text61}) {
                box->set_Enabled(true);
            }
        }
        ct_params[ct::extension] = "120";
    } else if (method == kKtdTyped) {
        Label24.set_Enabled(true);
        Text68.set_Enabled(true);
        Label60.set_Enabled(false);
        Combo15.set_Enabled(false);
        Frame10.set_Enabled(false);
        for (int i = 0; i <= 4; ++i) Label51[i].set_Enabled(false);
        for (forms::TextBox* box : {&Text19, &Text58, &Text59, &Text60, &Text61}) {
            box->set_Enabled(false);
        }
        Label25.set_Enabled(false);
        Combo11.set_Enabled(false);
        ct_params[ct::extension] = "120";
    }
    const std::string& extension = ct_params[ct::extension];
    if (extension == "120" || extension == "150" || extension == "200" || extension == "300") {
        const std::string header = "      " + extension + "%";
        MSFlexGrid2.set_TextMatrix(0, 6, header);
        MSFlexGrid1.set_TextMatrix(0, 6, header);
    }
}

void Form1::Combo3_Click() {
    const std::string& ct_class = ct_params[ct::ct_class];
    if (ct_class == "M") ct_params[ct::accuracy_m] = Combo3.Text();
    if (ct_class == "P") ct_params[ct::accuracy_p] = Combo3.Text();
    const std::string& accuracy_m = ct_params[ct::accuracy_m];
    if (accuracy_m == "5" || accuracy_m == "3") {
        Check9.set_Enabled(false);
        Check9.set_Value(0);
    } else if (ct_class == "M") {
        Check9.set_Enabled(!(auto_ratio == 1 || ratio_running == 1));
        if (settings_file().flag_number(settings::flags::rounding) == 1) {
            Check9.set_Value(1);
        }
    }
}

void Form1::Combo4_Change() {
    settings::filter_box(Combo4, settings::filters::power_factor);
    ct_params[ct::rated_pf] = Combo4.Text();
}

void Form1::Combo4_Click() {
    ct_params[ct::rated_pf] = Combo4.Text();
}

void Form1::Combo4_LostFocus() {
    if (Combo4.Text().empty()) Combo4.set_Text("0.8");
    if (vb::Val(Combo4.Text()) == 0 && Combo4.Text() != "?") Combo4.set_Text("0.8");
}

void Form1::Combo5_Change() {
    settings::filter_box(Combo5, settings::filters::limit_factor);
    Combo5_Click();
}

void Form1::Combo5_Click() {
    const std::string& ct_class = ct_params[ct::ct_class];
    if (ct_class == "M") ct_params[ct::rated_fs] = Combo5.Text();
    if (ct_class == "P") ct_params[ct::rated_alf] = Combo5.Text();
}

void Form1::Combo5_LostFocus() {
    if (Combo5.Text().empty()) Combo5.set_Text("10");
}

void Form1::Combo6_Change() {
    settings::filter_box(Combo6, settings::filters::primary_current);
    Combo6_Click();
}

void Form1::Combo6_Click() {
    ct_params[ct::rated_ipn] = Combo6.Text();
    if (Combo6.Text() != "?") store_setting(settings::pairs::ct_ipn, Combo6.Text());
    show_coarse_ratio();
}

void Form1::Combo6_LostFocus() {
    if (Combo6.Text().empty()) Combo6.set_Text("300");
    if (vb::Val(Combo6.Text()) == 0 && Combo6.Text() != "?") Combo6.set_Text("300");
}

void Form1::Combo7_Click() {
    ct_params[ct::rated_isn] = Combo7.Text();
    if (ct_params[ct::ct_class] == "M") restore_lower_burden();
    if (Combo7.Text() != "?") store_setting(settings::pairs::ct_isn, Combo7.Text());
    show_coarse_ratio();
}

void Form1::Combo8_Click() {
    ct_params[ct::rated_frequency] = Combo8.Text();
    Text43.set_Text(Combo8.Text());
    store_setting(settings::pairs::ct_frequency, Combo8.Text());
}

}  // namespace app
