// Form3: the dialog's content options and its two countdowns. Every change of the options
// restarts the six-second countdown; the quick three-second countdown runs only from opening
// until the first change.

#include "reports/content_options.h"
#include "reports/form3.h"

namespace reports {

namespace {

constexpr const char* kSaveCaption = "保存";
constexpr const char* kChooseCaption = "请选择保存内容";

}  // namespace

// Used by the select-all box. Form_Load keeps its own list and derive_select_all names the boxes
// itself, so a new content box has to be added in all three.
std::vector<Form3::Mirror> Form3::mirrors() {
    return {{&Check1, &main_.excitation},
            {&Check2, &main_.ratio},
            {&Check3, &main_.burden},
            {&Check4, &main_.polarity},
            {&Check5, &main_.winding_resistance},
            {&Check6, &main_.fast_ratio}};
}

// main_.model is a reference, so each call sees the main window's current model.
bool Form3::has_fast_ratio() const {
    return content_set_has_fast_ratio(main_.model);
}

void Form3::show_countdown_digit(const std::string& digit) {
    Label1.set_Caption(digit);
    Label1.set_Visible(!digit.empty());
}

void Form3::restart_countdown() {
    Timer1.set_Enabled(false);
    Command1.set_Caption(kSaveCaption);
    countdown_ticks = 0;
    show_countdown_digit("");
    // Switched off and on again so that a countdown already running begins a fresh interval.
    Timer2.set_Enabled(false);
    Timer2.set_Enabled(true);
}

void Form3::disable_save() {
    Command1.set_Enabled(false);
    Command1.set_Caption(kChooseCaption);
}

void Form3::enable_save() {
    Command1.set_Enabled(true);
    Command1.set_Caption(kSaveCaption);
}

// Without fast ratio, Check6 is left out of the count; otherwise the hidden, unticked box would
// keep five ticked boxes from counting as all. A partly ticked set leaves Check7 as it was. The
// caller passes the timer to stop because the countdowns call Command1_Click directly, without
// looking at whether the button is enabled.
void Form3::derive_select_all(forms::IntervalTimer& stopped_when_empty) {
    const SetState state = has_fast_ratio()
                               ? set_state({Check1.Value(), Check2.Value(), Check3.Value(),
                                            Check4.Value(), Check5.Value(), Check6.Value()})
                               : set_state({Check1.Value(), Check2.Value(), Check3.Value(),
                                            Check4.Value(), Check5.Value()});
    if (state == SetState::AllTicked) {
        Check7.set_Value(1);
        Check7.set_Caption(kClearAllCaption);
    } else if (state == SetState::NoneTicked) {
        Check7.set_Value(0);
        Check7.set_Caption(kSelectAllCaption);
        disable_save();
        stopped_when_empty.set_Enabled(false);
    }
}

void Form3::content_box_click(forms::CheckBox& box, forms::CheckBox& main_box) {
    restart_countdown();
    if (box.Value() == 1) {
        main_box.set_Value(1);
        enable_save();
    } else {
        main_box.set_Value(0);
    }
    // Must follow restart_countdown, which has just started Timer2: unticking the last box has to
    // stop it again.
    derive_select_all(Timer2);
}

void Form3::Check1_Click() {
    content_box_click(Check1, main_.excitation);
}
void Form3::Check2_Click() {
    content_box_click(Check2, main_.ratio);
}
void Form3::Check3_Click() {
    content_box_click(Check3, main_.burden);
}
void Form3::Check4_Click() {
    content_box_click(Check4, main_.polarity);
}
void Form3::Check5_Click() {
    content_box_click(Check5, main_.winding_resistance);
}
void Form3::Check6_Click() {
    content_box_click(Check6, main_.fast_ratio);
}

void Form3::Check7_Click() {
    restart_countdown();
    // Read once before the loop, since the box handlers run derive_select_all, which can set
    // Check7 itself.
    const int value = Check7.Value() == 1 ? 1 : 0;
    for (const Mirror& m : mirrors()) {
        // Ticking the hidden box would also tick the main window's fast ratio option through its
        // handler.
        if (m.box == &Check6 && !has_fast_ratio()) continue;
        m.box->set_Value(value);
    }
    if (value == 1) {
        Check7.set_Caption(kClearAllCaption);
        enable_save();
    } else {
        Check7.set_Caption(kSelectAllCaption);
        disable_save();
        // The box handlers in the loop may have restarted Timer2, so it is stopped last.
        Timer2.set_Enabled(false);
    }
}

// Ends the quick countdown for good, but only resets the count of the other one: if Timer2 was at
// tick 4, showing 2, its next tick shows 5 again.
void Form3::Form_MouseMove(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {
    Timer1.set_Enabled(false);
    countdown_ticks = 0;
    Command1.set_Caption(Command1.Enabled() ? kSaveCaption : kChooseCaption);
}

// The third tick sets the caption to 1 and saves at once, without waiting for a fourth.
void Form3::Timer1_Timer() {
    ++countdown_ticks;
    if (countdown_ticks == 1) {
        Command1.set_Caption("保存  3");
    } else if (countdown_ticks == 2) {
        Command1.set_Caption("保存  2");
    } else if (countdown_ticks == 3) {
        Command1.set_Caption("保存  1");
        Timer1.set_Enabled(false);
        countdown_ticks = 0;
        Command1_Click();
    }
}

void Form3::Timer2_Timer() {
    // Both countdowns share countdown_ticks, so this one waits while the quick one runs.
    // Afterwards ticks 1 to 5 show 5 down to 1, and tick 6 shows 0 and saves.
    if (Timer1.Enabled()) return;
    ++countdown_ticks;
    if (countdown_ticks >= 1 && countdown_ticks <= 5) {
        show_countdown_digit(std::to_string(6 - countdown_ticks));
    } else if (countdown_ticks == 6) {
        show_countdown_digit("0");
        countdown_ticks = 0;
        Timer2.set_Enabled(false);
        Command1_Click();
    }
}

}  // namespace reports
