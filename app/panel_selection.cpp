/*
 * Works out from the running flags what a mouse move over a panel changes, and returns it as data
 * for the window to apply. For the CT panels the running tests are looked at in a fixed order, and
 * the first one found decides the buttons; only when none of them holds the panel back is it
 * selected.
 */
#include "app/panel_selection.h"

namespace app::panels {

namespace {

CtButton start_button(CtPanel panel) {
    switch (panel) {
        case CtPanel::Polarity:
            return CtButton::Command9;
        case CtPanel::Rct:
            return CtButton::Command10;
        case CtPanel::Demag:
            return CtButton::Command15;
        case CtPanel::Burden:
            return CtButton::Command17;
    }
    // Reached only with a value outside the enum.
    return CtButton::Command9;
}

}  // namespace

CtHover hover_ct_panel(CtPanel panel, const zlink::RunningFlags& flags) {
    CtHover hover;
    if (flags.rct_running == 1) {
        if (panel == CtPanel::Rct) hover.buttons.push_back({CtButton::Command10, false});
        hover.buttons.push_back({CtButton::Command14, true});
        return hover;
    }
    if (flags.demag_running == 1) {
        hover.buttons.push_back({CtButton::Command16, true});
        return hover;
    }
    if (flags.burden_start_pending == 1 || flags.burden_running == 1) {
        hover.buttons.push_back({CtButton::Command18, true});
        if (panel == CtPanel::Burden) hover.buttons.push_back({CtButton::Command17, false});
        return hover;
    }
    // The empty result changes no button and selects nothing; other panels can still be selected
    // during a polarity test.
    if (panel == CtPanel::Polarity && flags.polarity_running == 1) return hover;

    const CtButton own = start_button(panel);
    hover.buttons.push_back({own, true});
    // The list ends up with all seven buttons, each once, with the panel's own start button first.
    for (CtButton button : kCtButtons) {
        if (button != own) hover.buttons.push_back({button, false});
    }
    hover.selects = true;
    return hover;
}

bool pt_panel_selects(PtPanel panel, const zlink::RunningFlags& flags, std::int16_t model) {
    if (flags.pt_polarity_running == 1 || flags.pt_ratio_running == 1 ||
        flags.pt_excitation_running == 1) {
        return false;
    }
    const std::int16_t m = model;
    if (panel == PtPanel::Ratio) return m == 3 || m == 5 || m == 7;
    return m == 3 || m == 7;
}

}  // namespace app::panels
