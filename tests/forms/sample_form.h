#pragma once
// A small form with one control of each simple kind, its handlers recording what ran.

#include <string>
#include <vector>

#include "forms/check_box.h"
#include "forms/combo_box.h"
#include "forms/command_button.h"
#include "forms/control_array.h"
#include "forms/form.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/list_box.h"
#include "forms/option_button.h"
#include "forms/text_box.h"

namespace forms_test {

class SampleForm : public forms::Form {
  public:
    SampleForm() : Form("SampleForm") {
        Text1.Change = [this] { log("Text1_Change:" + Text1.Text()); };
        Combo1.Change = [this] { log("Combo1_Change:" + Combo1.Text()); };
        Combo1.Click = [this] { log("Combo1_Click:" + Combo1.Text()); };
        Combo2.Click = [this] { log("Combo2_Click:" + Combo2.Text()); };
        Check1.Click = [this] { log("Check1_Click:" + std::to_string(Check1.Value())); };
        Option1.Click = [this] { log("Option1_Click"); };
        Option2.Click = [this] { log("Option2_Click"); };
        Option3.Click = [this] { log("Option3_Click"); };
        Command1.Click = [this] { log("Command1_Click"); };
        Label1.Click = [this] { log("Label1_Click"); };
        TextBox73.bind(&forms::TextBox::Change, [this](int index) {
            log("TextBox73_Change(" + std::to_string(index) + ")");
        });
        Combo2.set_Style(forms::ComboBox::kDropDownList);
        Option3.set_Container(&Frame1);
        Text2.set_Container(&Frame1);
    }

    void log(const std::string& entry) { calls.push_back(entry); }

    forms::Label Label1{*this, "Label1"};
    forms::TextBox Text1{*this, "Text1"};
    forms::ComboBox Combo1{*this, "Combo1"};  // editable
    forms::ComboBox Combo2{*this, "Combo2"};  // drop-down list
    forms::CheckBox Check1{*this, "Check1"};
    forms::OptionButton Option1{*this, "Option1"};
    forms::OptionButton Option2{*this, "Option2"};
    forms::Frame Frame1{*this, "Frame1"};
    forms::OptionButton Option3{*this, "Option3"};  // inside Frame1
    forms::TextBox Text2{*this, "Text2"};           // inside Frame1
    forms::CommandButton Command1{*this, "Command1"};
    forms::ControlArray<forms::TextBox> TextBox73{*this, "TextBox73"};

    std::vector<std::string> calls;
};

}  // namespace forms_test
