#pragma once
// Selecting a test panel by moving the mouse over it, as pure rules: what a hover over one of
// the four CT panels or the two PT panels does with the start and stop buttons and whether it
// selects the panel (app/form1_panel_selection.cpp carries it out on the window).

#include <cstdint>
#include <vector>

#include "link/running_flags.h"
#include "vb/color.h"

namespace app::panels {

// The CT panels of the panel page (Frame15 to Frame18) and the buttons they switch.
enum class CtPanel { Polarity, Rct, Demag, Burden };
inline constexpr CtPanel kCtPanels[] = {CtPanel::Polarity, CtPanel::Rct, CtPanel::Demag,
                                        CtPanel::Burden};
enum class CtButton { Command9, Command10, Command14, Command15, Command16, Command17, Command18 };
inline constexpr CtButton kCtButtons[] = {
    CtButton::Command9,  CtButton::Command10, CtButton::Command14, CtButton::Command15,
    CtButton::Command16, CtButton::Command17, CtButton::Command18};

struct ButtonSetting {
    CtButton button;
    bool enabled;
    bool operator==(const ButtonSetting&) const = default;
};

struct CtHover {
    std::vector<ButtonSetting> buttons;  // in the order they are set
    bool selects = false;                // the panel becomes the selected one
};

// A mouse move over `panel`: while a winding-resistance, demagnetisation or burden test runs
// (or a burden start waits) only that test's stop button comes back; a polarity test keeps
// its own panel as it is; otherwise the panel is selected and its start button becomes the
// only one enabled.
CtHover hover_ct_panel(CtPanel panel, const zlink::RunningFlags& flags);

// The caption look of a CT panel.
struct PanelLook {
    double size;
    bool bold;
    vb::Color color;
};
inline constexpr PanelLook kSelectedLook{24, true, vb::RGB(0, 128, 0)};
inline constexpr PanelLook kUnselectedLook{14, false, vb::vbButtonText};

// The PT panels of the PT page (Frame7, Frame8).
enum class PtPanel { Ratio, Excitation };

// True when a mouse move over `panel` selects it: no PT test runs and the set's `model` (yjbm)
// has the test (the ratio panel models 3, 5 and 7, the excitation panel 3 and 7).
bool pt_panel_selects(PtPanel panel, const zlink::RunningFlags& flags, std::int16_t model);

}  // namespace app::panels
