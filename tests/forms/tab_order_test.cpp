// The Tab order of a form: the layout's TabIndex where it gives one, else the screen's order
// (containers walked where they lie, pages one after the other, rows from the top, left to
// right), whatever order the controls were made in.

#include "forms/tab_order.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/check_box.h"
#include "forms/combo_box.h"
#include "forms/command_button.h"
#include "forms/control_array.h"
#include "forms/form.h"
#include "forms/frame.h"
#include "forms/layout_loader.h"
#include "forms/tab_strip.h"
#include "forms/text_box.h"

namespace {

// Two pages: page 0 with a frame of boxes in two rows (the list box 60 twips higher than the
// box left of it) and a button below it; page 1 with a row of three boxes of an array and a
// frame inside a frame, beside a box below the inner frame's top. The members are declared in an
// order unlike the screen's.
constexpr const char* kLayout = R"(form TabForm
control TabStrip SSTab1
Left = 60
Top = 60
Width = 9000
Height = 6000
Tabs = 2
control CommandButton Command1
Container = SSTab1, 0
Left = 240
Top = 4000
control Frame Frame1
Container = SSTab1, 0
Left = 120
Top = 480
Width = 8000
Height = 3000
control ComboBox Combo2
Container = Frame1
Left = 4000
Top = 240
Height = 360
control TextBox Text1
Container = Frame1
Left = 1800
Top = 300
Height = 360
control TextBox Text2
Container = Frame1
Left = 1800
Top = 780
Height = 360
control CheckBox Check1
Container = Frame1
Left = 120
Top = 780
Height = 300
control TextBox Text3(2)
Container = SSTab1, 1
Left = 3780
Top = 600
control TextBox Text3(0)
Container = SSTab1, 1
Left = 1980
Top = 600
control TextBox Text3(1)
Container = SSTab1, 1
Left = 2880
Top = 600
control Frame Frame2
Container = SSTab1, 1
Left = 120
Top = 1200
Width = 6000
Height = 3000
control Frame Frame3
Container = Frame2
Left = 3000
Top = 200
Width = 2000
Height = 2000
control TextBox Text4
Container = Frame3
Left = 200
Top = 300
control TextBox Text5
Container = Frame2
Left = 200
Top = 1200
)";

class TabForm : public forms::Form {
  public:
    TabForm() : Form("TabForm") { problems = forms::load_layout(*this, kLayout); }
    forms::TextBox Text5{*this, "Text5"};
    forms::ControlArray<forms::TextBox> Text3{*this, "Text3"};
    forms::TextBox Text4{*this, "Text4"};
    forms::CommandButton Command1{*this, "Command1"};
    forms::Frame Frame3{*this, "Frame3"};
    forms::TextBox Text2{*this, "Text2"};
    forms::CheckBox Check1{*this, "Check1"};
    forms::TextBox Text1{*this, "Text1"};
    forms::ComboBox Combo2{*this, "Combo2"};
    forms::Frame Frame2{*this, "Frame2"};
    forms::Frame Frame1{*this, "Frame1"};
    forms::TabStrip SSTab1{*this, "SSTab1"};
    std::vector<forms::LayoutProblem> problems;
};

std::vector<std::string> names(const std::vector<forms::Control*>& controls) {
    std::vector<std::string> out;
    for (const forms::Control* c : controls) {
        out.push_back(c->Index() < 0 ? c->Name()
                                     : c->Name() + "(" + std::to_string(c->Index()) + ")");
    }
    return out;
}

TEST(TabOrder, WithoutTabIndexesTheScreensOrder) {
    TabForm form;
    ASSERT_TRUE(form.problems.empty()) << forms::describe(form.problems, "TabForm");
    EXPECT_EQ(names(forms::tab_order(form)),
              (std::vector<std::string>{"SSTab1", "Frame1", "Text1", "Combo2", "Check1", "Text2",
                                        "Command1", "Text3(0)", "Text3(1)", "Text3(2)", "Frame2",
                                        "Text5", "Frame3", "Text4"}));
}

// A frame of entries in two columns, with a frame of its own at their right that reaches down
// beside three of their rows, and a box below all of them.
constexpr const char* kSideFrameLayout = R"(form SideFrameForm
control Frame Entries
Left = 120
Top = 120
Width = 9000
Height = 4000
control TextBox Left1
Container = Entries
Left = 120
Top = 300
Height = 360
control TextBox Right1
Container = Entries
Left = 2000
Top = 300
Height = 360
control Frame Side
Container = Entries
Left = 4000
Top = 300
Width = 2000
Height = 1500
control TextBox Side1
Container = Side
Left = 120
Top = 240
Height = 360
control TextBox Side2
Container = Side
Left = 120
Top = 720
Height = 360
control TextBox Left2
Container = Entries
Left = 120
Top = 800
Height = 360
control TextBox Right2
Container = Entries
Left = 2000
Top = 800
Height = 360
control TextBox Left3
Container = Entries
Left = 120
Top = 1300
Height = 360
control TextBox Below
Container = Entries
Left = 120
Top = 2200
Height = 360
)";

class SideFrameForm : public forms::Form {
  public:
    SideFrameForm() : Form("SideFrameForm") {
        problems = forms::load_layout(*this, kSideFrameLayout);
    }
    forms::TextBox Below{*this, "Below"};
    forms::TextBox Side2{*this, "Side2"};
    forms::TextBox Side1{*this, "Side1"};
    forms::TextBox Left3{*this, "Left3"};
    forms::TextBox Right2{*this, "Right2"};
    forms::TextBox Left2{*this, "Left2"};
    forms::TextBox Right1{*this, "Right1"};
    forms::TextBox Left1{*this, "Left1"};
    forms::Frame Side{*this, "Side"};
    forms::Frame Entries{*this, "Entries"};
    std::vector<forms::LayoutProblem> problems;
};

TEST(TabOrder, AFrameBesideTheRowsOfAColumnOfBoxesIsWalkedWholeAfterThem) {
    SideFrameForm form;
    ASSERT_TRUE(form.problems.empty()) << forms::describe(form.problems, "SideFrameForm");
    EXPECT_EQ(names(forms::tab_order(form)),
              (std::vector<std::string>{"Entries", "Left1", "Right1", "Left2", "Right2", "Left3",
                                        "Side", "Side1", "Side2", "Below"}));
}

TEST(TabOrder, TheSameWhateverOrderTheControlsWereMadeIn) {
    // A second form made on the heap after others: other addresses, same order.
    std::vector<std::unique_ptr<TabForm>> forms_made;
    for (int i = 0; i < 3; ++i) forms_made.push_back(std::make_unique<TabForm>());
    const std::vector<std::string> first = names(forms::tab_order(*forms_made.front()));
    for (const auto& form : forms_made) EXPECT_EQ(names(forms::tab_order(*form)), first);
}

TEST(TabOrder, TabIndexesGivenComeFirstInTheirOrder) {
    TabForm form;
    form.Text5.set_TabIndex(2);
    form.Text1.set_TabIndex(3);
    form.Command1.set_TabIndex(1);
    EXPECT_EQ(names(forms::tab_order(form)),
              (std::vector<std::string>{"SSTab1", "Frame1", "Combo2", "Check1", "Text2", "Text3(0)",
                                        "Text3(1)", "Text3(2)", "Frame2", "Frame3", "Text4",
                                        "Command1", "Text5", "Text1"}));
}

}  // namespace
