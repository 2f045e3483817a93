#pragma once
// Runs a digit filter on an entry box of the main window: each text the filter sets goes
// through the box, so the box's change handler runs again, nested, as for any other setting;
// then the caret goes back to where the operator was typing.

#include <string>

#include "settings/digit_filter.h"

namespace settings {

template <class Box>
void filter_box(Box& box, const DigitFilterRule& rule) {
    const std::string typed = box.Text();
    const int caret = box.SelStart();
    run_digit_filter(rule, typed, [&box](const std::string& text) { box.set_Text(text); });
    // A text set by code puts the caret at the start; the operator types on where a removed
    // character was.
    if (box.Text() != typed) box.set_SelStart(caret_after_filter(typed, box.Text(), caret));
}

}  // namespace settings
