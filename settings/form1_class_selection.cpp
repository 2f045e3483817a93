// Form1: the standard and the CT class. The class decides which nameplate entries apply, fills
// the accuracy, ALF/FS and extension lists, writes the class's default entries and, for a
// metering CT, brings back the stored lower-limit burden.

#include "app/form1.h"
#include "link/link_codes.h"
#include "settings/burden_rules.h"
#include "settings/entry_lists.h"

namespace app {

namespace {

using settings::Availability;
using settings::ClassFamily;

template <std::size_t N>
void fill(forms::ComboBox& box, const std::array<std::string_view, N>& items) {
    box.Clear();
    for (std::string_view item : items) box.AddItem(std::string(item));
}

// Selects an entry of a list as it stands; a list too short for it is left as it is.
void select(forms::ComboBox& box, int index) {
    if (index < box.ListCount()) box.set_ListIndex(index);
}

void apply(Availability availability, std::initializer_list<forms::Control*> controls) {
    if (availability == Availability::kept) return;
    for (forms::Control* control : controls) control->set_Enabled(availability == Availability::on);
}

}  // namespace

void Form1::Combo9_Click() {
    ct_params[ct::standard] = Combo9.Text();
    const auto standard = settings::classes_of_standard(Combo9.Text());
    if (!standard) return;
    Combo9.set_ToolTipText(std::string(standard->tool_tip));
    // A set that tests only some classes keeps offering just those under every standard.
    if (yjbm == zlink::MODEL_P_ONLY || yjbm == zlink::MODEL_M_ONLY) {
        offer_classes_of_model();
        return;
    }
    Combo10.Clear();
    for (std::string_view ct_class : standard->classes) Combo10.AddItem(std::string(ct_class));
    Combo10.set_ListIndex(standard->selected);
}

void Form1::Combo10_Click() {
    namespace lists = settings::lists;
    const std::string ct_class = Combo10.Text();
    const ClassFamily family = settings::class_family(ct_class);
    ct_params[ct::ct_class] = ct_class;

    // The lower-limit burden belongs to a metering CT alone.
    if (family != ClassFamily::metering) {
        apply(Availability::off, {&Combo14[0], &Combo14[1], &Label18[1]});
    } else {
        Label16.set_Caption("扩展倍率(%):");
        fill(Combo2, lists::extension);
        Combo2.set_ListIndex(0);
        apply(Availability::on, {&Combo14[0], &Combo14[1], &Label18[1]});
        restore_lower_burden();
    }

    const settings::ClassAvailability availability =
        settings::class_availability(family, ct_params[ct::duty_cycle]);
    const settings::ClassDefaults defaults = settings::class_defaults(family);
    const bool protective = family == ClassFamily::open || family == ClassFamily::protective ||
                            family == ClassFamily::pr;

    if (protective) {
        apply_class_availability(availability);
        Combo5.Clear();
        Combo5.set_Text("20");
        for (std::string_view item : lists::limit_factor) Combo5.AddItem(std::string(item));
        fill(Combo3, lists::protection_accuracy);
        if (family != ClassFamily::pr) Combo3.set_ListIndex(0);
        Label22.set_Caption("复合误差:");
        Label27.set_Caption("准确限值系数(ALF):");
        if (family == ClassFamily::open) {
            // Left open for the evaluation: the currents shown are kept to come back later.
            settings_state.saved_ipn_text = Combo6.Text();
            settings_state.saved_isn_text = Combo7.Text();
            for (forms::ComboBox* box : {&Combo5, &Combo4, &Combo3, &Combo1, &Combo7, &Combo6}) {
                box->set_ListIndex(0);
            }
        } else if (class_guessed != 1) {
            write_class_defaults(defaults);
        }
        class_guessed = 0;
    }

    if (family != ClassFamily::metering) {
        Check9.set_Enabled(false);
        Check9.set_Value(0);
    } else {
        Check9.set_Enabled(!(auto_ratio == 1 || ratio_running == 1));
        if (settings_file().flag_number(settings::flags::rounding) == 1) Check9.set_Value(1);
        fill(Combo3, lists::metering_accuracy);
        Combo3.set_ListIndex(0);
        Label22.set_Caption("    精度:");
        Label27.set_Caption("     保安系数(FS):");
        apply_class_availability(availability);
        fill(Combo5, lists::security_factor);
        Combo5.set_ListIndex(1);
        if (class_guessed != 1) write_class_defaults(defaults);
        class_guessed = 0;
    }

    if (settings::is_transient(family)) {
        apply_class_availability(availability);
        select(Combo7, 1);
        write_class_defaults(defaults);
    }

    if (settings::transient_method_applies(Combo9.Text(), family)) select_transient_method();
}

void Form1::apply_class_availability(const settings::ClassAvailability& a) {
    apply(a.lower_burden, {&Combo14[0], &Combo14[1], &Label18[1]});
    apply(a.extension, {&Label16, &Combo2});
    apply(a.accuracy, {&Label22, &Combo3});
    apply(a.limit_factor, {&Label27, &Combo5});
    apply(a.ktd, {&Label24, &Text68});
    apply(a.kssc, {&Label23, &Combo12});
    apply(a.ts, {&Label26, &Text69});
    apply(a.tp, {&Label25, &Combo11});
    apply(a.duty_cycle, {&Label60, &Combo15});
    apply(a.duty_frame, {&Frame10});
    apply(a.first_cycle_labels, {&Label51[0], &Label51[1]});
    apply(a.first_cycle_times, {&Text19, &Text58});
    apply(a.second_cycle_labels, {&Label51[2], &Label51[3], &Label51[4]});
    apply(a.second_cycle_times, {&Text59, &Text60, &Text61});
    apply(a.ratio_grids, {&MSFlexGrid2, &MSFlexGrid1, &Frame13, &Frame12});
}

void Form1::write_class_defaults(const settings::ClassDefaults& defaults) {
    select(Combo5, defaults.limit_factor);
    select(Combo4, defaults.power_factor);
    select(Combo3, defaults.accuracy);
    select(Combo1, defaults.burden);
    if (!settings_state.saved_ipn_text.empty()) Combo6.set_Text(settings_state.saved_ipn_text);
    if (const auto entry = settings::saved_secondary_entry(settings_state.saved_isn_text)) {
        select(Combo7, *entry);
    }
}

void Form1::restore_lower_burden() {
    const auto pairs = settings::lower_burden_pairs(Combo7.Text());
    if (!pairs) return;
    const settings::SettingsFile file = settings_file();
    std::string value;
    if (file.read_pair(pairs->va, value)) Combo14[0].set_Text(value);
    if (file.read_pair(pairs->pf, value)) Combo14[1].set_Text(value);
}

void Form1::select_transient_method() {
    Label16.set_Caption("规范:");
    fill(Combo2, settings::lists::ktd_method);
    Combo2.set_ListIndex(0);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Label16, &Combo2}) {
        c->set_Enabled(true);
    }
    apply(Availability::off, {&Label24, &Text68});
    apply(Availability::on,
          {&Label60, &Combo15, &Frame10, &Label51[0], &Label51[1], &Text19, &Text58});
    if (Combo10.Text() == "TPZ" || Combo10.Text() == "TPX") {
        apply(Availability::off, {&Label26, &Text69});
    }
}

}  // namespace app
