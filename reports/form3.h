#pragma once
// The report-save dialog "报告保存对话框": the report information of the CT under test (name,
// serial and model editable), a mirror of the report-content options, and a countdown that
// saves the CT report by itself: three seconds after opening, or six after the last change of
// the options. A click into one of its text boxes stops the countdowns, so nothing is saved
// while the operator types; an empty content set stops them too and disables the save.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/check_box.h"
#include "forms/combo_box.h"
#include "forms/command_button.h"
#include "forms/control_array.h"
#include "forms/form.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/layout_loader.h"
#include "forms/text_box.h"
#include "forms/timer.h"

namespace reports {

// What the dialog reads and writes in the main window, handed over by the window that opens
// it; every control outlives the dialog.
struct SaveDialogLinks {
    forms::Form& main_window;  // disabled while the dialog is open, enabled when it closes
    // Copied into the dialog at opening; the dialog's edits are written back at once.
    forms::TextBox& report_name;
    forms::TextBox& ct_serial;
    forms::TextBox& ct_model;
    // Shown, not edited.
    forms::ComboBox& winding;
    forms::ComboBox& first_terminal;
    forms::ComboBox& second_terminal;
    forms::ComboBox& ct_class;
    forms::ComboBox& primary_current;
    forms::ComboBox& secondary_current;
    // The report-content boxes that the dialog's boxes mirror.
    forms::CheckBox& excitation;
    forms::CheckBox& ratio;
    forms::CheckBox& burden;
    forms::CheckBox& polarity;
    forms::CheckBox& winding_resistance;
    forms::CheckBox& fast_ratio;
    // The instrument model as the main window last learnt it.
    const std::int16_t& model;
    // The main window's file-name filter, applied to the report name as it is typed.
    std::function<void(forms::TextBox&)> filter_file_name;
    // The CT save, run after the dialog has closed.
    std::function<void()> save;
};

class Form3 : public forms::Form {
  public:
    explicit Form3(const SaveDialogLinks& main);
    Form3(const Form3&) = delete;
    Form3& operator=(const Form3&) = delete;

    forms::Frame Frame1{*this, "Frame1"};  // "报告信息"
    forms::Frame Frame2{*this, "Frame2"};  // "保存内容选项"
    forms::Frame Frame3{*this, "Frame3"};  // the save button
    forms::ControlArray<forms::Label> FieldCaption{*this, "FieldCaption"};
    forms::TextBox Text1{*this, "Text1"};          // report name
    forms::TextBox Text2{*this, "Text2"};          // CT serial number
    forms::TextBox Text3{*this, "Text3"};          // CT model
    forms::TextBox Text4{*this, "Text4"};          // winding number
    forms::TextBox Text5{*this, "Text5"};          // first terminal
    forms::TextBox Text6{*this, "Text6"};          // second terminal
    forms::TextBox Text7{*this, "Text7"};          // CT class
    forms::TextBox Text8{*this, "Text8"};          // rated primary current
    forms::TextBox Text9{*this, "Text9"};          // rated secondary current
    forms::CheckBox Check1{*this, "Check1"};       // excitation (main Check6)
    forms::CheckBox Check2{*this, "Check2"};       // ratio (main Check7)
    forms::CheckBox Check3{*this, "Check3"};       // burden impedance (main Check10)
    forms::CheckBox Check4{*this, "Check4"};       // polarity (main Check12)
    forms::CheckBox Check5{*this, "Check5"};       // winding resistance (main Check8)
    forms::CheckBox Check6{*this, "Check6"};       // fast ratio (main Check14)
    forms::CheckBox Check7{*this, "Check7"};       // select all / clear all
    forms::Label Label1{*this, "Label1"};          // the restart countdown's digit
    forms::IntervalTimer Timer1{*this, "Timer1"};  // quick countdown
    forms::IntervalTimer Timer2{*this, "Timer2"};  // restart countdown
    forms::CommandButton Command1{*this, "Command1"};

    // Countdown ticks since the last restart, shared by both countdowns.
    std::int16_t countdown_ticks = 0;
    // The on-screen keyboard the dialog started (0: none) and the process held to end it.
    std::int32_t osk_task_id = 0;
    std::int32_t osk_process = 0;

    // What the layout file held that did not fit the dialog (empty when all fit).
    std::vector<forms::LayoutProblem> layout_problems;

    // --- events ---
    void Form_Load();
    void Form_Unload(int& cancel);
    void Form_MouseMove(int button, int shift, double x, double y);
    void Timer1_Timer();
    void Timer2_Timer();
    void Command1_Click();
    void Check1_Click();
    void Check2_Click();
    void Check3_Click();
    void Check4_Click();
    void Check5_Click();
    void Check6_Click();
    void Check7_Click();
    void Text1_Change();
    void Text2_Change();
    void Text3_Change();
    void Text_Click();      // Text1, Text2, Text3
    void Text_LostFocus();  // Text1, Text2, Text3

  private:
    // The content boxes of the dialog with the main-window box each mirrors.
    struct Mirror {
        forms::CheckBox* box;
        forms::CheckBox* main_box;
    };
    std::vector<Mirror> mirrors();
    bool has_fast_ratio() const;
    void bind_events();
    void restart_countdown();
    // The restart countdown's digit; the label is shown only while it holds one.
    void show_countdown_digit(const std::string& digit);
    void content_box_click(forms::CheckBox& box, forms::CheckBox& main_box);
    // All ticked: select-all ticked "全清"; none: unticked "全选", save disabled, no countdown.
    void derive_select_all(forms::IntervalTimer& stopped_when_empty);
    void disable_save();
    void enable_save();
    void start_keyboard();
    void end_keyboard();

    SaveDialogLinks main_;
};

}  // namespace reports
