// Form1: the PT nameplate. The controls are the values; the handlers keep them in
// "Autoflag.ini" and keep the PT test frequency.

#include "app/form1.h"
#include "vb/convert.h"

namespace app {

void Form1::Text25_Change() {
    store_setting(settings::pairs::pt_upn, Text25.Text());
}

void Form1::Text63_Change() {
    store_setting(settings::pairs::pt_serial, Text63.Text());
}

void Form1::Text64_Change() {
    store_setting(settings::pairs::pt_type, Text64.Text());
}

void Form1::Combo16_Click() {
    store_setting(settings::pairs::pt_usn, Combo16.Text());
}

void Form1::Combo19_Click() {
    pt_freq = static_cast<float>(vb::Val(Combo19.Text()));
    store_setting(settings::pairs::pt_frequency, Combo19.Text());
}

}  // namespace app
