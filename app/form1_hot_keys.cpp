// Form1: the hot keys. F2 and F3 act on key release anywhere in the window (key preview);
// with no test running F3 turns the page on every second release and Tab on the tab strip on
// every release. The start and stop commands they call run inside the key event.

#include "app/form1.h"

namespace app {

using hot_keys::KeyCommand;

void Form1::Form_KeyUp(int& key_code, int /*shift*/) {
    const int key = key_code;
    if (hot_keys::f3_releases_polarity(key, key_flags())) {
        // A stop by F3 like every other: the next acting idle F3 keeps the page.
        f3_stopped = 1;
        stop_polarity_test();
        return;
    }
    if (key == hot_keys::kKeyF3 && hot_keys::no_test_runs(key_flags())) {
        SetFocus();
        if (!hot_keys::idle_f3_turns_page(f3_toggle, f3_stopped)) return;
        SSTab1.set_Tab(hot_keys::next_page(SSTab1.Tab(), yjbm));
    }
    const int page = SSTab1.Tab();
    for (int block = 0; block < hot_keys::key_blocks(page); ++block) {
        const hot_keys::KeyAction action = hot_keys::key_action(page, block, key, key_flags());
        if (action.command == KeyCommand::None) continue;
        if (action.stop) f3_stopped = 1;
        run_key_command(action.command);
    }
}

void Form1::SSTab1_TabKey(int& key_code, int /*shift*/) {
    if (key_code != hot_keys::kKeyTab || !hot_keys::no_test_runs(key_flags())) return;
    SSTab1.set_Tab(hot_keys::next_page(SSTab1.Tab(), yjbm));
}

hot_keys::KeyFlags Form1::key_flags() const {
    hot_keys::KeyFlags f;
    static_cast<zlink::RunningFlags&>(f) = running_flags();
    f.panel_polarity = panel_polarity;
    f.panel_rct = panel_rct;
    f.panel_demag = panel_demag;
    f.panel_burden = panel_burden;
    f.panel_pt_ratio = panel_pt_ratio;
    f.panel_pt_excitation = panel_pt_excitation;
    return f;
}

void Form1::run_key_command(KeyCommand command) {
    switch (command) {
        case KeyCommand::Command4:
            Command4_Click();
            break;
        case KeyCommand::Command5:
            Command5_Click();
            break;
        case KeyCommand::Command9:
            Command9_Click();
            break;
        case KeyCommand::Command10:
            Command10_Click();
            break;
        case KeyCommand::Command12:
            Command12_Click();
            break;
        case KeyCommand::Command13:
            Command13_Click();
            break;
        case KeyCommand::Command14:
            Command14_Click();
            break;
        case KeyCommand::Command15:
            Command15_Click();
            break;
        case KeyCommand::Command16:
            Command16_Click();
            break;
        case KeyCommand::Command17:
            Command17_Click();
            break;
        case KeyCommand::Command18:
            Command18_Click();
            break;
        case KeyCommand::Command19:
            Command19_Click();
            break;
        case KeyCommand::Command20:
            Command20_Click();
            break;
        case KeyCommand::Command21:
            Command21_Click();
            break;
        case KeyCommand::Command23:
            Command23_Click();
            break;
        case KeyCommand::Command24:
            Command24_Click();
            break;
        case KeyCommand::None:
            break;
    }
}

}  // namespace app
