#pragma once
// The quick-add window "快速添加用户数据": up to ten currents typed or restored from the settings
// file, each with the voltage of the measured excitation curve at it; OK hands the ticked
// pairs back to the main window, where they replace its excitation points.

#include <array>
#include <vector>

#include "forms/check_box.h"
#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/label.h"
#include "forms/layout_loader.h"
#include "forms/text_box.h"

namespace app {
class Form1;
}

namespace curves {

class VA_userdata : public forms::Form {
  public:
    static constexpr int kRows = 10;
    inline static const char* const kOutOfRange = "超出范围";
    inline static const char* const kBadFormat = "格式不对";

    VA_userdata();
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
    // or unticks chk; fr is the main window and is not used.
    void a_change(app::Form1* fr, forms::TextBox& a_text, forms::TextBox& v_text,
                  forms::CheckBox& chk);
    void CheckBox_Click(int number);
    void Command1_Click();  // OK
    void Command2_Click();  // Cancel
    void Form_QueryUnload(int& cancel, int unload_mode);
};

}  // namespace curves
