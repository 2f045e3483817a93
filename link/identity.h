#pragma once
// The instrument model that the current board reports, and what each model changes on the main
// window: the CT classes offered and the controls switched off. Pure data and rules; the main
// window applies them (link/form1_cur_identity.cpp).

#include <cstdint>
#include <span>
#include <string_view>

namespace zlink {

// The model word as the 16-bit model code: nearest integer, an exact half to the even
// neighbour; outside -32768..32767 it is the overflow run-time error (6).
std::int16_t model_code_from_word(float word);

// The CT classes the model offers, in list order, and the entry selected after filling; an
// empty list for a model that leaves the class list as it is.
struct ClassList {
    std::span<const std::string_view> entries;
    int selected = 0;
};
ClassList class_list_for(std::int16_t model);

// One step of switching off a control that a model does not have.
enum class SwitchOff {
    Disable,       // Enabled := False
    Grey,          // back colour := the button-face system colour
    Hide,          // Visible := False
    CaptionEmpty,  // a frame's caption := empty
    Caption,       // a label's caption := `text`
    Untick,        // a check box's value := 0 (its click handler runs when it was ticked)
    HeaderEmpty,   // a grid's row-0 text in column `index` := empty
    TabHidden,     // page `index` of the tab strip made unavailable (hidden)
};

struct SwitchOffStep {
    std::string_view control;  // the control's name on the main window
    int index;                 // element of a control array, grid column or tab page; -1 none
    SwitchOff action;
    std::string_view text = {};
};

// The steps for a model, in order; empty for a model that switches nothing off (3, 7, others).
std::span<const SwitchOffStep> switch_off_steps(std::int16_t model);

}  // namespace zlink
