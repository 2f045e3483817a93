#pragma once
// The tick boxes of the start-up restore, a group under its gate section.
//
// A box is ticked through its Value, so its own click handling runs at once and may store
// flags that a later read of the same group then sees.

#include <cstddef>
#include <initializer_list>
#include <string_view>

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

// The test-item boxes of the automatic CT test.
struct TestItemBoxes {
    forms::CheckBox& rct;              // Check1
    forms::CheckBox& polarity;         // Check2
    forms::CheckBox& ratio;            // Check3
    forms::CheckBox& demagnetization;  // Check4
    forms::CheckBox& excitation;       // Check5
    forms::CheckBox& fast_ratio;       // Check13
    forms::CheckBox& select_all;       // Check11
};

// Test items: nothing unless the gate [Autoflag] is set; then each box whose flag is not 0.
inline void restore_test_items(const TestItemBoxes& boxes, const SettingsFile& file,
                               std::size_t buffer) {
    if (!file.flag_set(flags::test_items, buffer)) return;
    tick_flagged(file, buffer,
                 {{flags::rct, &boxes.rct},
                  {flags::excitation, &boxes.excitation},
                  {flags::demagnetization, &boxes.demagnetization},
                  {flags::polarity, &boxes.polarity},
                  {flags::ratio, &boxes.ratio},
                  {flags::fast_ratio, &boxes.fast_ratio}},
                 [](double number) { return number != 0; });
    complete_select_all({&boxes.rct, &boxes.polarity, &boxes.ratio, &boxes.demagnetization,
                         &boxes.excitation, &boxes.fast_ratio},
                        boxes.select_all);
}

// The report-content boxes of the report tab.
struct ReportContentBoxes {
    forms::CheckBox& excitation;  // Check6
    forms::CheckBox& ratio;       // Check7
    forms::CheckBox& rct;         // Check8
    forms::CheckBox& burden;      // Check10
    forms::CheckBox& polarity;    // Check12
    forms::CheckBox& fast_ratio;  // Check14
    forms::CheckBox& select_all;  // Check15
};

// Report contents: without the gate [Reportflag] all seven boxes are ticked; with it, each box
// whose flag is exactly 1, and the select-all box when all six came back.
inline void restore_report_content(const ReportContentBoxes& boxes, const SettingsFile& file,
                                   std::size_t buffer) {
    if (!file.flag_set(flags::report_content, buffer)) {
        for (forms::CheckBox* box : {&boxes.excitation, &boxes.ratio, &boxes.rct, &boxes.burden,
                                     &boxes.polarity, &boxes.select_all, &boxes.fast_ratio}) {
            forms::skip_on_error([box] { box->set_Value(1); });
        }
        return;
    }
    tick_flagged(file, buffer,
                 {{flags::rct_report, &boxes.rct},
                  {flags::excitation_report, &boxes.excitation},
                  {flags::polarity_report, &boxes.polarity},
                  {flags::ratio_report, &boxes.ratio},
                  {flags::burden_report, &boxes.burden},
                  {flags::fast_ratio_report, &boxes.fast_ratio}},
                 [](double number) { return number == 1; });
    complete_select_all({&boxes.excitation, &boxes.fast_ratio, &boxes.ratio, &boxes.rct,
                         &boxes.burden, &boxes.polarity},
                        boxes.select_all);
}

// The option to save the assessment with the CT report: ticked when its flag is not 0,
// unticked otherwise.
inline void restore_assessment_option(forms::CheckBox& box, const SettingsFile& file,
                                      std::size_t buffer) {
    const int value = file.flag_set(flags::assessment, buffer) ? 1 : 0;
    forms::skip_on_error([&] { box.set_Value(value); });
}

}  // namespace settings
