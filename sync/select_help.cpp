#include "sync/select_help.h"

#include "forms/window_slot.h"
#include "platform/screen.h"
#include "sync/embedded_resources.h"
#include "sync/help_slideshow.h"
#include "sync/wiring_choice.h"

namespace zsync {

namespace {

forms::WindowSlot<select_help>& slot() {
    static forms::WindowSlot<select_help> windows;
    return windows;
}

// Positions of the PT layout (twips): two buttons, the line and the exit button moved up.
constexpr double kPtWindowHeight = 4000;
constexpr double kPtButton2Top = 300;
constexpr double kPtButton3Top = 1500;
constexpr double kPtLineY = 2600;
constexpr double kPtExitTop = 2800;
constexpr double kPtFrameHeight = 3650;

}  // namespace

select_help::select_help(forms::Form& main_window, const forms::TabStrip& pages)
    : Form("select_help"), main_window_(main_window), pages_(pages) {
    layout_problems = forms::load_layout(*this, form_layout_text("select_help"));
    Load = on(&select_help::Form_Load);
    Unload = on(&select_help::Form_Unload);
    CommandButton1.Click = on(&select_help::CommandButton1_Click);
    CommandButton2.Click = on(&select_help::CommandButton2_Click);
    CommandButton3.Click = on(&select_help::CommandButton3_Click);
    CommandButton4.Click = on(&select_help::CommandButton4_Click);
    Command1.Click = on(&select_help::Command1_Click);
}

void select_help::Form_Load() {
    set_TopMost(true);
    if (pages_.Tab() == kPagePt) {
        set_Height(kPtWindowHeight);
        CommandButton2.set_Top(kPtButton2Top);
        CommandButton3.set_Top(kPtButton3Top);
        Line1.set_Y1(kPtLineY);
        Line1.set_Y2(kPtLineY);
        Command1.set_Top(kPtExitTop);
        Frame1.set_Height(kPtFrameHeight);
    }
    // Centred on the screen in the height of its layout.
    set_Left((platform::screen().width - Width()) / 2);
    set_Top((platform::screen().height - Height()) / 2);
}

void select_help::Form_Unload(int& /*cancel*/) {
    main_window_.set_Enabled(true);
}

void select_help::show_picture_of(int button) {
    // The help window comes up before the chooser closes and lies on top of it.
    show_single_picture(chooser_picture(button, pages_.Tab()));
    main_window_.set_Enabled(true);
    close_chooser();
}

void select_help::Command1_Click() {
    main_window_.set_Enabled(true);
    close_chooser();
}

void select_help::close_chooser() {
    slot().destroy(*this);
}

select_help* chooser_window() {
    return slot().loaded();
}

select_help& open_chooser(forms::Form& main_window, const forms::TabStrip& pages, bool pt_layout,
                          bool ct_prefix) {
    select_help& chooser = slot().create(main_window, pages);
    chooser.unloaded.connect(
        [](forms::Form& closed) { slot().destroy(static_cast<select_help&>(closed)); });
    chooser.Show();
    const ChooserCaptions captions = chooser_captions(pt_layout, ct_prefix);
    forms::CommandButton* buttons[] = {&chooser.CommandButton1, &chooser.CommandButton2,
                                       &chooser.CommandButton3, &chooser.CommandButton4};
    // PT layout, in this order: 1 hidden, 2 captioned, 4 hidden, 3 captioned.
    const int order[] = {0, 1, 3, 2};
    for (int i : order) {
        const auto index = static_cast<std::size_t>(i);
        if (captions[index].empty()) {
            buttons[i]->set_Visible(false);
        } else {
            buttons[i]->set_Caption(std::string(captions[index]));
        }
    }
    main_window.set_Enabled(false);
    return chooser;
}

void discard_chooser_windows() {
    slot().discard();
}

}  // namespace zsync
