#pragma once
// Small value types shared by the controls.

#include <string>

#include "vb/vb.h"

namespace forms {

inline constexpr double kTwipsPerPixel = 15.0;
inline constexpr double kTwipsPerPoint = 20.0;

struct Font {
    std::string name = "宋体";
    double size = 9.0;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const Font&) const = default;
};

// Standard colours of the original platform's default look.
inline constexpr vb::Color kWindowText = vb::RGB(0, 0, 0);
inline constexpr vb::Color kWindowBack = vb::RGB(255, 255, 255);
inline constexpr vb::Color kButtonFace = vb::RGB(240, 240, 240);

// Mouse buttons and shift states as the events report them.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;
inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

// Which property of a control changed (observer notifications). Indexed properties (list
// items, grid cells, tab captions, panels, drawing) report the property as a whole.
enum class Prop {
    Left,
    Top,
    Width,
    Height,
    Visible,
    Enabled,
    Caption,
    Text,
    ForeColor,
    BackColor,
    Font,
    ToolTipText,
    TabIndex,
    Container,
    Value,
    Alignment,
    // text boxes
    MaxLength,
    SelStart,
    SelLength,
    Locked,
    // lists
    List,
    ListIndex,
    Style,
    // pictures and images
    Picture,
    Drawing,
    Scale,
    Stretch,
    // line shape
    LineEnds,
    BorderColor,
    BorderWidth,
    // tab strip
    Tab,
    Tabs,
    TabCaption,
    TabEnabled,
    TabVisible,
    // grid
    GridShape,
    Cells,
    CurrentCell,
    ColWidth,
    RowHeight,
    CellAlignment,
    // status bar
    Panels,
    // progress bar
    Range,
    // timer
    Interval,
    // serial control
    PortOpen,
    PortSettings,
    // form
    KeyPreview,
    ActiveControl,
    WindowState,
    BorderStyle,
    TopMost,
    // no value: the form asks to be drawn now (Refresh)
    Redraw,
};

}  // namespace forms
