// Form1: the rated burden with its power factor, and the metering CT's lower-limit burden,
// stored per rated secondary current.

#include "app/form1.h"
#include "settings/burden_rules.h"
#include "settings/form1_entry_filter.h"
#include "vb/convert.h"
#include "vb/format.h"

namespace app {

namespace {
constexpr int kLowerVa = 0;
constexpr int kLowerPf = 1;
}  // namespace

void Form1::Combo1_Change() {
    settings::filter_box(Combo1, settings::filters::burden_va);
    ct_params[ct::rated_va] = Combo1.Text();
    const std::string& burden = ct_params[ct::rated_va];
    if (burden.empty()) return;
    if (burden == "?") {
        Combo14[kLowerVa].set_Enabled(false);
        Combo14[kLowerPf].set_Enabled(false);
        return;
    }
    if (ct_params[ct::ct_class] == "M") {
        Combo14[kLowerVa].set_Enabled(true);
        Combo14[kLowerPf].set_Enabled(true);
    }
    clamp_lower_burden();
    if (const auto pf = settings::power_factor_for_burden(ct_params[ct::rated_va])) {
        Combo4.set_Text(*pf);
    }
}

void Form1::Combo1_Click() {
    ct_params[ct::rated_va] = Combo1.Text();
    const std::string burden = ct_params[ct::rated_va];
    if (burden.empty()) return;
    if (burden != "?") clamp_lower_burden();
    const bool open = burden == "?";
    if (open || ct_params[ct::ct_class] == "M") {
        Combo14[kLowerVa].set_Enabled(!open);
        Combo14[kLowerPf].set_Enabled(!open);
    }
    if (open) return;
    if (const auto pf = settings::power_factor_for_burden(burden)) Combo4.set_Text(*pf);
}

void Form1::Combo1_LostFocus() {
    if (Combo1.Text().empty()) Combo1.set_Text("5");
}

void Form1::clamp_lower_burden() {
    if (settings::lower_limit_above_burden(ct_params[ct::rated_va], lower_burden_va)) {
        Combo14[kLowerVa].set_Text(ct_params[ct::rated_va]);
    }
}

void Form1::store_lower_burden(int index) {
    const auto pairs = settings::lower_burden_pairs(Combo7.Text());
    if (!pairs) return;
    store_setting(index == kLowerVa ? pairs->va : pairs->pf, Combo14[index].Text());
}

void Form1::Combo14_Change(int index) {
    if (index == kLowerVa) {
        settings::filter_box(Combo14[kLowerVa], settings::filters::burden_va);
        lower_burden_va = static_cast<float>(vb::Val(Combo14[kLowerVa].Text()));
        clamp_lower_burden();
        store_lower_burden(kLowerVa);
    } else if (index == kLowerPf) {
        forms::ComboBox& box = Combo14[kLowerPf];
        if (box.Text() == ".") {
            box.set_Text("0.");
            return;
        }
        settings::filter_box(box, settings::filters::lower_burden_pf);
        lower_burden_pf = static_cast<float>(vb::Val(box.Text()));
        store_lower_burden(kLowerPf);
    }
}

void Form1::Combo14_Click(int index) {
    if (index == kLowerVa) {
        lower_burden_va = static_cast<float>(vb::Val(Combo14[kLowerVa].Text()));
        clamp_lower_burden();
        store_lower_burden(kLowerVa);
    } else if (index == kLowerPf) {
        lower_burden_pf = static_cast<float>(vb::Val(Combo14[kLowerPf].Text()));
        store_lower_burden(kLowerPf);
    }
}

void Form1::Combo14_LostFocus(int index) {
    if (index == kLowerVa) {
        if (Combo14[kLowerVa].Text().empty()) Combo14[kLowerVa].set_Text("1");
    } else if (index == kLowerPf) {
        forms::ComboBox& box = Combo14[kLowerPf];
        if (box.Text().empty()) box.set_Text("0.8");
        if (vb::Val(box.Text()) == 0) box.set_Text(vb::Format(0.0, "#0"));
    }
}

}  // namespace app
