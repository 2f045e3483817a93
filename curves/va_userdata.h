#pragma once
// The quick-add window "快速添加用户数据": up to ten currents typed or restored from the settings
// file, each with the voltage of the measured excitation curve at it; OK hands the ticked
// pairs back to the main window, where they replace its excitation points.

#include <array>
#include <functional>
#include <vector>

#include "forms/check_box.h"
#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/layout_loader.h"
#include "forms/text_box.h"
#include "settings/settings_file.h"

namespace curves {

// What the quick-add window takes from the main window, handed over by the window that opens
// it; every control outlives the quick-add window.
struct QuickAddLinks {
    // The window opens over the main window's curve frame.
    forms::Form& main_window;
    forms::Frame& curve_frame;
    // Pressed by OK: the main window takes the points handed back.
    forms::CommandButton& take_points;
    // The program folder found again (as every start of a window does), and its settings file.
    std::function<void()> find_program_folder;
    std::function<settings::SettingsFile()> settings_file;
    // Turns the main window's controls that the opening turned off on again.
    std::function<void()> enable_main_controls;
};

class VA_userdata : public forms::Form {
  public:
    static constexpr int kRows = 10;
    inline static const char* const kOutOfRange = "超出范围";
    inline static const char* const kBadFormat = "格式不对";

    explicit VA_userdata(QuickAddLinks main);
    VA_userdata(const VA_userdata&) = delete;
    VA_userdata& operator=(const VA_userdata&) = delete;

    // Rows 1 to 10: tick box, current box, voltage box.
    forms::CheckBox CheckBox1{*this, "CheckBox1"}, CheckBox2{*this, "CheckBox2"},
        CheckBox3{*this, "CheckBox3"}, CheckBox4{*this, "CheckBox4"}, CheckBox5{*this, "CheckBox5"},
        CheckBox6{*this, "CheckBox6"}, CheckBox7{*this, "CheckBox7"}, CheckBox8{*this, "CheckBox8"},
        CheckBox9{*this, "CheckBox9"}, CheckBox10{*this, "CheckBox10"};
    forms::TextBox Text1{*this, "Text1"}, Text2{*this, "Text2"}, Text3{*this, "Text3"},
        Text4{*this, "Text4"}, Text5{*this, "Text5"}, Text6{*this, "Text6"}, Text7{*this, "Text7"},
        Text8{*this, "Text8"}, Text9{*this, "Text9"}, Text10{*this, "Text10"},
        Text11{*this, "Text11"}, Text12{*this, "Text12"}, Text13{*this, "Text13"},
        Text14{*this, "Text14"}, Text15{*this, "Text15"}, Text16{*this, "Text16"},
        Text17{*this, "Text17"}, Text18{*this, "Text18"}, Text19{*this, "Text19"},
        Text20{*this, "Text20"};
    forms::Label Label1{*this, "Label1"};              // "电流(A)"
    forms::Label Label2{*this, "Label2"};              // "电压(V)"
    forms::CommandButton Command1{*this, "Command1"};  // "确定"
    forms::CommandButton Command2{*this, "Command2"};  // "取消"

    // What the layout file held that did not fit the window (empty when all fit).
    std::vector<forms::LayoutProblem> layout_problems;

    struct Row {
        forms::CheckBox& tick;
        forms::TextBox& amps;
        forms::TextBox& volts;
    };
    Row row(int number);  // 1 to 10

    // --- events ---
    void Form_Load();
    // Checks the current in a_text, writes its voltage or an error text into v_text and ticks
    // or unticks chk.
    void a_change(forms::TextBox& a_text, forms::TextBox& v_text, forms::CheckBox& chk);
    void Amps_Change(int number);  // a_change on row `number`
    void CheckBox_Click(int number);
    void Command1_Click();  // OK
    void Command2_Click();  // Cancel
    void Form_QueryUnload(int& cancel, int unload_mode);

  private:
    QuickAddLinks main_;
};

}  // namespace curves
