#pragma once
// Runs a digit filter on an entry box of the main window: each text the filter sets goes
// through the box, so the box's change handler runs again, nested, as for any other setting.

#include <string>

#include "settings/digit_filter.h"

namespace settings {

template <class Box>
void filter_box(Box& box, const DigitFilterRule& rule) {
    run_digit_filter(rule, box.Text(), [&box](const std::string& text) { box.set_Text(text); });
}

}  // namespace settings
