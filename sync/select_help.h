#pragma once
// The wiring-diagram chooser: for the tab pages that hold several tests with different
// wirings, one button per test shows its picture in the help window. The main window is
// disabled while the chooser is open; every way out enables it again.

#include <vector>

#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/frame.h"
#include "forms/layout_loader.h"
#include "forms/line_shape.h"
#include "forms/tab_strip.h"

namespace zsync {

class select_help : public forms::Form {
  public:
    // `main_window` is disabled while the chooser is open; `pages` tells which page it serves.
    select_help(forms::Form& main_window, const forms::TabStrip& pages);
    select_help(const select_help&) = delete;
    select_help& operator=(const select_help&) = delete;

    forms::Frame Frame1{*this, "Frame1"};
    forms::CommandButton CommandButton1{*this, "CommandButton1"};
    forms::CommandButton CommandButton2{*this, "CommandButton2"};
    forms::CommandButton CommandButton3{*this, "CommandButton3"};
    forms::CommandButton CommandButton4{*this, "CommandButton4"};
    forms::LineShape Line1{*this, "Line1"};
    forms::CommandButton Command1{*this, "Command1"};  // "退 出"

    std::vector<forms::LayoutProblem> layout_problems;

    void Form_Load();
    void Form_Unload(int& cancel);
    void CommandButton1_Click() { show_picture_of(1); }
    void CommandButton2_Click() { show_picture_of(2); }
    void CommandButton3_Click() { show_picture_of(3); }
    void CommandButton4_Click() { show_picture_of(4); }
    void Command1_Click();

  private:
    void show_picture_of(int button);
    void close_chooser();

    forms::Form& main_window_;
    const forms::TabStrip& pages_;
};

// The loaded chooser, or nullptr.
select_help* chooser_window();

// Opens the chooser for the main window's page: created (its load steps run), visible, the
// buttons captioned for the layout, the main window disabled.
select_help& open_chooser(forms::Form& main_window, const forms::TabStrip& pages, bool pt_layout,
                          bool ct_prefix);

// Unloads and frees the chooser (the end of the program or of a test).
void discard_chooser_windows();

}  // namespace zsync
