// Form1: the events of the nameplate entry controls.

#include "app/form1.h"

namespace app {

namespace {

// Elements the handlers address; the layout normally brings them, and they exist without it.
template <class Array>
void ensure_elements(Array& array, std::initializer_list<int> indexes) {
    for (int i : indexes) {
        if (!array.exists(i)) array.Load(i);
    }
}

}  // namespace

void Form1::bind_settings_events() {
    ensure_elements(Combo14, {0, 1});
    ensure_elements(Combo20, {0, 1, 2});
    ensure_elements(Label18, {1});
    ensure_elements(Frame9, {0, 1});

    Text10.Change = on(&Form1::Text10_Change);
    Text11.Change = on(&Form1::Text11_Change);
    Text12.Change = on(&Form1::Text12_Change);
    Text13.Change = on(&Form1::Text13_Change);
    Text29.Change = on(&Form1::Text29_Change);
    Text30.Change = on(&Form1::Text30_Change);
    Text30.LostFocus = on(&Form1::Text30_LostFocus);
    Text39.Change = on(&Form1::Text39_Change);
    for (forms::TextBox* box : {&Text10, &Text12, &Text13, &Text39, &Text63, &Text64}) {
        box->Click = on(&Form1::start_keyboard);
        box->LostFocus = on(&Form1::end_keyboard);
    }

    Combo9.Click = on(&Form1::Combo9_Click);
    Combo10.Click = on(&Form1::Combo10_Click);
    Combo1.Change = on(&Form1::Combo1_Change);
    Combo1.Click = on(&Form1::Combo1_Click);
    Combo1.LostFocus = on(&Form1::Combo1_LostFocus);
    Combo14.bind(&forms::ComboBox::Change, on(&Form1::Combo14_Change));
    Combo14.bind(&forms::ComboBox::Click, on(&Form1::Combo14_Click));
    Combo14.bind(&forms::Control::LostFocus, on(&Form1::Combo14_LostFocus));
    Combo11.Change = on(&Form1::Combo11_Change);
    Combo11.Click = on(&Form1::Combo11_Click);
    Combo12.Change = on(&Form1::Combo12_Change);
    Combo12.Click = on(&Form1::Combo12_Click);
    Combo13.Change = on(&Form1::Combo13_Change);
    Combo13.Click = on(&Form1::Combo13_Click);

    Check1.Click = on(&Form1::Check1_Click);
    Check2.Click = on(&Form1::Check2_Click);
    Check3.Click = on(&Form1::Check3_Click);
    Check4.Click = on(&Form1::Check4_Click);
    Check5.Click = on(&Form1::Check5_Click);
    Check11.Click = on(&Form1::Check11_Click);
    Check13.Click = on(&Form1::Check13_Click);
    Check9.Click = on(&Form1::Check9_Click);
    Check16.Click = on(&Form1::Check16_Click);
    CheckBox1.Click = on(&Form1::CheckBox1_Click);

    Combo2.Click = on(&Form1::Combo2_Click);
    Combo3.Click = on(&Form1::Combo3_Click);
    Combo4.Change = on(&Form1::Combo4_Change);
    Combo4.Click = on(&Form1::Combo4_Click);
    Combo4.LostFocus = on(&Form1::Combo4_LostFocus);
    Combo5.Change = on(&Form1::Combo5_Change);
    Combo5.Click = on(&Form1::Combo5_Click);
    Combo5.LostFocus = on(&Form1::Combo5_LostFocus);
    Combo6.Change = on(&Form1::Combo6_Change);
    Combo6.Click = on(&Form1::Combo6_Click);
    Combo6.LostFocus = on(&Form1::Combo6_LostFocus);
    Combo7.Click = on(&Form1::Combo7_Click);
    Combo8.Click = on(&Form1::Combo8_Click);

    Text25.Change = on(&Form1::Text25_Change);
    Text63.Change = on(&Form1::Text63_Change);
    Text64.Change = on(&Form1::Text64_Change);
    Combo16.Click = on(&Form1::Combo16_Click);
    Combo19.Click = on(&Form1::Combo19_Click);

    Combo20.bind(&forms::ComboBox::Change, on(&Form1::Combo20_Change));
    Combo20.bind(&forms::Control::LostFocus, on(&Form1::Combo20_LostFocus));
    Combo15.Click = on(&Form1::Combo15_Click);
    Text19.Change = on(&Form1::Text19_Change);
    Text58.Change = on(&Form1::Text58_Change);
    Text59.Change = on(&Form1::Text59_Change);
    Text60.Change = on(&Form1::Text60_Change);
    Text61.Change = on(&Form1::Text61_Change);
    Text68.Change = on(&Form1::Text68_Change);
    Text68.Click = on(&Form1::Text68_Click);
    Text69.Change = on(&Form1::Text69_Change);
}

}  // namespace app
