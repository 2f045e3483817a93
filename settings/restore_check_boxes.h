#pragma once
// The tick boxes of the start-up restore: the test items and the report contents, each group
// under its gate section, and the option to save the assessment with the CT report.
//
// Written over any form that holds the boxes under their usual names, so that the rules run
// the same on the main window and on a small stand-in. A box is ticked through its Value, so
// its own click handling runs at once and may store flags that a later read of the same group
// then sees. Where the form has no report-content boxes or no assessment box, that step is
// left out.

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "forms/check_box.h"
#include "forms/error_regime.h"
#include "settings/settings_file.h"
#include "settings/settings_keys.h"

namespace settings {

inline constexpr const char* kClearAllCaption = "全清";

// When every box of `group` is ticked: `select_all` is ticked and captioned "全清".
inline void complete_select_all(std::initializer_list<forms::CheckBox*> group,
                                forms::CheckBox& select_all) {
    for (forms::CheckBox* box : group) {
        if (box->Value() != 1) return;
    }
    forms::skip_on_error([&] { select_all.set_Value(1); });
    forms::skip_on_error([&] { select_all.set_Caption(kClearAllCaption); });
}

// Ticks, one read after the other, each box whose flag section passes `counts`.
template <class Counts>
void tick_flagged(const SettingsFile& file, std::size_t buffer,
                  std::initializer_list<std::pair<std::string_view, forms::CheckBox*>> items,
                  Counts counts) {
    for (const auto& [flag, box] : items) {
        if (counts(file.flag_number(flag, buffer))) {
            forms::skip_on_error([box = box] { box->set_Value(1); });
        }
    }
}

// Test items: nothing unless the gate [Autoflag] is set; then each box whose flag is not 0.
template <class Form>
void restore_test_items(Form& form, const SettingsFile& file, std::size_t buffer) {
    if (!file.flag_set(flags::test_items, buffer)) return;
    tick_flagged(file, buffer,
                 {{flags::rct, &form.Check1},
                  {flags::excitation, &form.Check5},
                  {flags::demagnetization, &form.Check4},
                  {flags::polarity, &form.Check2},
                  {flags::ratio, &form.Check3},
                  {flags::fast_ratio, &form.Check13}},
                 [](double number) { return number != 0; });
    complete_select_all(
        {&form.Check1, &form.Check2, &form.Check3, &form.Check4, &form.Check5, &form.Check13},
        form.Check11);
}

// Report contents: without the gate [Reportflag] all seven boxes are ticked; with it, each box
// whose flag is exactly 1.
template <class Form>
void restore_report_content(Form& form, const SettingsFile& file, std::size_t buffer) {
    if constexpr (requires {
                      form.Check6;
                      form.Check7;
                      form.Check8;
                      form.Check10;
                      form.Check12;
                      form.Check14;
                      form.Check15;
                  }) {
        if (!file.flag_set(flags::report_content, buffer)) {
            for (forms::CheckBox* box : {&form.Check6, &form.Check7, &form.Check8, &form.Check10,
                                         &form.Check12, &form.Check15, &form.Check14}) {
                forms::skip_on_error([&] { box->set_Value(1); });
            }
            return;
        }
        tick_flagged(file, buffer,
                     {{flags::rct_report, &form.Check8},
                      {flags::excitation_report, &form.Check6},
                      {flags::polarity_report, &form.Check12},
                      {flags::ratio_report, &form.Check7},
                      {flags::burden_report, &form.Check10},
                      {flags::fast_ratio_report, &form.Check14}},
                     [](double number) { return number == 1; });
        complete_select_all(
            {&form.Check6, &form.Check14, &form.Check7, &form.Check8, &form.Check10, &form.Check12},
            form.Check15);
    }
}

// The option to save the assessment with the CT report: ticked when its flag is not 0,
// unticked otherwise.
template <class Form>
void restore_assessment_option(Form& form, const SettingsFile& file, std::size_t buffer) {
    if constexpr (requires { form.Check17; }) {
        const int value = file.flag_set(flags::assessment, buffer) ? 1 : 0;
        forms::skip_on_error([&] { form.Check17.set_Value(value); });
    }
}

}  // namespace settings
