// Form1: the test panels of the panel page and the PT page. Moving the mouse over a panel
// selects it for F2 and F3 and makes its start button the page's only enabled one; a running
// test restricts what a hover may change.

#include "app/form1.h"

namespace app {

using panels::CtButton;
using panels::CtPanel;
using panels::PtPanel;

namespace {

struct CtPanelParts {
    forms::Frame* frame;
    std::int16_t* flag;
};

}  // namespace

void Form1::Frame15_MouseMove(int, int, double, double) {
    hover_over_ct_panel(CtPanel::Polarity);
}
void Form1::Frame16_MouseMove(int, int, double, double) {
    hover_over_ct_panel(CtPanel::Rct);
}
void Form1::Frame17_MouseMove(int, int, double, double) {
    hover_over_ct_panel(CtPanel::Demag);
}
void Form1::Frame18_MouseMove(int, int, double, double) {
    hover_over_ct_panel(CtPanel::Burden);
}
void Form1::Frame7_MouseMove(int, int, double, double) {
    hover_over_pt_panel(PtPanel::Ratio);
}
void Form1::Frame8_MouseMove(int, int, double, double) {
    hover_over_pt_panel(PtPanel::Excitation);
}

void Form1::hover_over_ct_panel(CtPanel panel) {
    const auto parts = [this](CtPanel p) -> CtPanelParts {
        switch (p) {
            case CtPanel::Polarity:
                return {&Frame15, &panel_polarity};
            case CtPanel::Rct:
                return {&Frame16, &panel_rct};
            case CtPanel::Demag:
                return {&Frame17, &panel_demag};
            case CtPanel::Burden:
                return {&Frame18, &panel_burden};
        }
        return {&Frame15, &panel_polarity};
    };
    const auto button = [this](CtButton b) -> forms::CommandButton& {
        switch (b) {
            case CtButton::Command9:
                return Command9;
            case CtButton::Command10:
                return Command10;
            case CtButton::Command14:
                return Command14;
            case CtButton::Command15:
                return Command15;
            case CtButton::Command16:
                return Command16;
            case CtButton::Command17:
                return Command17;
            case CtButton::Command18:
                return Command18;
        }
        return Command9;
    };
    const auto show_look = [](forms::Frame& frame, const panels::PanelLook& look) {
        frame.set_FontSize(look.size);
        frame.set_FontBold(look.bold);
        frame.set_ForeColor(look.color);
    };

    const panels::CtHover hover = panels::hover_ct_panel(panel, running_flags());
    if (!hover.selects) {
        for (const panels::ButtonSetting& s : hover.buttons)
            button(s.button).set_Enabled(s.enabled);
        return;
    }
    show_look(*parts(panel).frame, panels::kSelectedLook);
    for (CtPanel other : panels::kCtPanels) {
        if (other != panel) show_look(*parts(other).frame, panels::kUnselectedLook);
    }
    for (const panels::ButtonSetting& s : hover.buttons) button(s.button).set_Enabled(s.enabled);
    for (CtPanel p : panels::kCtPanels) *parts(p).flag = p == panel ? 1 : 0;
}

void Form1::hover_over_pt_panel(PtPanel panel) {
    if (!panels::pt_panel_selects(panel, running_flags(), yjbm)) {
        return;
    }
    const bool ratio = panel == PtPanel::Ratio;
    Command23.set_Enabled(!ratio);
    Command21.set_Enabled(ratio);
    panel_pt_ratio = ratio ? 1 : 0;
    panel_pt_excitation = ratio ? 0 : 1;
}

}  // namespace app
