// Form1: the pick lists and first values of the entry boxes, filled once at start-up. Every
// value goes through its control, so the control's handler runs as after an operator's choice;
// nothing reaches "Autoflag.ini" yet, because the program folder is not known.

#include "app/form1.h"
#include "forms/error_regime.h"
#include "platform/date_text.h"
#include "platform/runtime.h"
#include "settings/entry_lists.h"

namespace app {

using forms::skip_on_error;

namespace {

template <std::size_t N>
void add_items(forms::ComboBox& box, const std::array<std::string_view, N>& items) {
    for (std::string_view item : items) skip_on_error([&] { box.AddItem(std::string(item)); });
}

void set_text(forms::ComboBox& box, const char* text) {
    skip_on_error([&] { box.set_Text(text); });
}

void set_text(forms::TextBox& box, const std::string& text) {
    skip_on_error([&] { box.set_Text(text); });
}

void select(forms::ComboBox& box, int index) {
    skip_on_error([&] { box.set_ListIndex(index); });
}

}  // namespace

void Form1::fill_entry_lists() {
    namespace lists = settings::lists;
    const platform::LocalDateTime now = platform::runtime().local_now();

    add_items(Combo16, lists::pt_secondary_voltage);
    select(Combo16, 0);
    add_items(Combo17, lists::pt_primary_terminals);
    select(Combo17, 0);
    add_items(Combo18, lists::pt_secondary_terminals);
    select(Combo18, 0);
    set_text(Text57, platform::short_date_text(now));
    set_text(Text62, platform::long_time_text(now));
    skip_on_error([&] { Combo3.Clear(); });
    add_items(Combo3, lists::protection_accuracy);
    select(Combo3, 1);
    skip_on_error([&] { Label22.set_Caption("复合误差:"); });
    skip_on_error([&] { Label27.set_Caption("准确限值系数(ALF):"); });
    add_items(Combo8, lists::frequency);
    select(Combo8, 0);
    add_items(Combo19, lists::frequency);
    select(Combo19, 0);
    set_text(Combo4, "0.8");
    add_items(Combo4, lists::power_factor);
    add_items(Combo7, lists::secondary_current);
    add_items(Combo2, lists::extension);
    select(Combo2, 0);
    add_items(Combo15, lists::duty_cycle);
    select(Combo15, 0);
    set_text(Combo1, "5");
    add_items(Combo1, lists::burden_va);
    skip_on_error([&] { set_text(Combo14[0], "3.75"); });
    skip_on_error([&] { add_items(Combo14[0], lists::lower_burden_va); });
    skip_on_error([&] { set_text(Combo14[1], "1"); });
    skip_on_error([&] { add_items(Combo14[1], lists::lower_burden_pf); });
    set_text(Combo11, "20");
    add_items(Combo11, lists::tp_ms);
    set_text(Text19, "40");
    set_text(Text60, "40");
    set_text(Text58, "100");
    set_text(Text59, "100");
    set_text(Text61, "300");
    for (forms::TextBox* box : {&Text19, &Text58, &Text59, &Text60, &Text61}) {
        skip_on_error([&] { box->set_Enabled(false); });
    }
    set_text(Combo12, "3");
    add_items(Combo12, lists::kssc);
    set_text(Combo5, "20");
    add_items(Combo5, lists::limit_factor);
    add_items(Combo6, lists::primary_current);
    set_text(Text11, platform::short_date_text(now));
    set_text(Text29, platform::long_time_text(now));
    set_text(Combo13, "0");
    add_items(Combo13, lists::conversion_temperature);
    for (int index : {0, 1, 2}) {
        skip_on_error([&] { add_items(Combo20[index], lists::winding_number); });
        skip_on_error([&] { select(Combo20[index], index == 2 ? 1 : 0); });
    }
    add_items(Combo10, lists::ct_class);
    select(Combo10, 1);
    add_items(Combo9, lists::standard);
    select(Combo9, 0);
}

}  // namespace app
