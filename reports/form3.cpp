// Form3: opening, closing, the report information and the on-screen keyboard of the
// report-save dialog.

#include "reports/form3.h"

#include "platform/config.h"
#include "platform/runtime.h"
#include "reports/form3_layout.h"

namespace reports {

// The layout is loaded before the events are bound, so nothing the loader sets can reach the
// handlers.
Form3::Form3(const SaveDialogLinks& main) : Form("Form3"), main_(main) {
    layout_problems = forms::load_layout(*this, form3_layout_text());
    bind_events();
}

void Form3::bind_events() {
    Load = on(&Form3::Form_Load);
    Unload = on(&Form3::Form_Unload);
    MouseMove = on(&Form3::Form_MouseMove);
    Timer1.Timer = on(&Form3::Timer1_Timer);
    Timer2.Timer = on(&Form3::Timer2_Timer);
    Command1.Click = on(&Form3::Command1_Click);
    Check1.Click = on(&Form3::Check1_Click);
    Check2.Click = on(&Form3::Check2_Click);
    Check3.Click = on(&Form3::Check3_Click);
    Check4.Click = on(&Form3::Check4_Click);
    Check5.Click = on(&Form3::Check5_Click);
    Check6.Click = on(&Form3::Check6_Click);
    Check7.Click = on(&Form3::Check7_Click);
    Text1.Change = on(&Form3::Text1_Change);
    Text2.Change = on(&Form3::Text2_Change);
    Text3.Change = on(&Form3::Text3_Change);
    for (forms::TextBox* box : {&Text1, &Text2, &Text3}) {
        box->Click = on(&Form3::Text_Click);
        box->LostFocus = on(&Form3::Text_LostFocus);
    }
}

void Form3::Form_Load() {
    Text1.set_Text(main_.report_name.Text());
    Text2.set_Text(main_.ct_serial.Text());
    Text3.set_Text(main_.ct_model.Text());
    Text4.set_Text(main_.winding.Text());
    Text5.set_Text(main_.first_terminal.Text());
    Text6.set_Text(main_.second_terminal.Text());
    Text7.set_Text(main_.ct_class.Text());
    Text8.set_Text(main_.primary_current.Text());
    Text9.set_Text(main_.secondary_current.Text());
    for (forms::TextBox* box : {&Text4, &Text5, &Text6, &Text7, &Text8, &Text9}) {
        box->set_Enabled(false);
    }
    // Ticks are copied, never cleared: each copy runs the dialog's box handler.
    for (const Mirror& m : {Mirror{&Check1, &main_.excitation}, Mirror{&Check2, &main_.ratio},
                            Mirror{&Check5, &main_.winding_resistance},
                            Mirror{&Check3, &main_.burden}, Mirror{&Check4, &main_.polarity}}) {
        if (m.main_box->Value() == 1) m.box->set_Value(1);
    }
    // Each tick copied above went through restart_countdown, which stops Timer1 and starts Timer2,
    // so Timer1 is enabled only after those copies. While Timer1 runs, Timer2_Timer returns
    // without counting.
    Timer1.set_Enabled(true);
    if (!has_fast_ratio()) {
        Check6.set_Visible(false);
    } else if (main_.fast_ratio.Value() == 1) {
        Check6.set_Value(1);
    }
    // If no content is ticked, this stops the quick countdown just started and disables the save.
    derive_select_all(Timer1);
}

// Every unload ends the keyboard and gives the main window back to the operator. The timers are
// stopped so that no later tick can call Command1_Click for a closed dialog.
void Form3::Form_Unload(int& /*cancel*/) {
    end_keyboard();
    main_.main_window.set_Enabled(true);
    Timer1.set_Enabled(false);
    Timer2.set_Enabled(false);
    countdown_ticks = 0;
}

// Reached from the button and from both countdowns. The timers stop first so that no second save
// starts, and the unload comes before the save because Form_Unload enables the main window again.
// main_ is still read after UnloadForm, so the dialog object must outlive its own unload.
void Form3::Command1_Click() {
    Timer2.set_Enabled(false);
    Timer1.set_Enabled(false);
    countdown_ticks = 0;
    Hide();
    UnloadForm(forms::kUnloadFromCode);
    main_.save();
}

// The report name goes through the same file-name filter as the main window's name box.
void Form3::Text1_Change() {
    main_.filter_file_name(Text1);
    // Copied after the filter, so the main window receives the name as the filter left it.
    main_.report_name.set_Text(Text1.Text());
}

void Form3::Text2_Change() {
    main_.ct_serial.set_Text(Text2.Text());
}

void Form3::Text3_Change() {
    main_.ct_model.set_Text(Text3.Text());
}

// The operator is about to type: both countdowns stop until the next change of the options.
void Form3::Text_Click() {
    Timer1.set_Enabled(false);
    Timer2.set_Enabled(false);
    countdown_ticks = 0;
    show_countdown_digit("");
    // A disabled button shows the prompt to choose contents, which must stay until something is
    // ticked.
    if (Command1.Enabled()) Command1.set_Caption("保存");
    start_keyboard();
}

void Form3::Text_LostFocus() {
    end_keyboard();
}

// Further clicks while osk_task_id is set start no second keyboard, and an empty configured
// command starts none.
void Form3::start_keyboard() {
    if (osk_task_id == 0) {
        const std::string command = platform::program_config().keyboard;
        if (!command.empty()) osk_task_id = platform::runtime().start_process(command);
    }
    if (osk_task_id != 0) osk_process = osk_task_id;
}

// Runs on lost focus and again on unload; the second call finds osk_process at 0 and ends nothing.
// Clearing osk_task_id lets the next click start a new keyboard.
void Form3::end_keyboard() {
    if (osk_process != 0) {
        platform::runtime().end_process(osk_process);
        osk_process = 0;
    }
    osk_task_id = 0;
}

}  // namespace reports
