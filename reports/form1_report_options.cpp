// Form1: the report-content options. Every change is stored at once as a flag section of
// "Autoflag.ini"; the select-all box follows the content set (five boxes on the model without
// the fast-ratio test, six otherwise). A box set by code runs its handler like a click, so the
// boxes and the select-all box drive one another.

#include "app/form1.h"
#include "app/modules.h"
#include "reports/content_options.h"
#include "settings/settings_keys.h"

namespace app {

namespace flags = settings::flags;

void Form1::store_report_flag(std::string_view flag_section, std::string_view value) {
    // Nothing reaches the file before start-up knows the program folder.
    if (!settings_state.settings_writable || app_path.empty()) return;
    settings_file().write_flag(flag_section, value);
}

void Form1::report_content_click(forms::CheckBox& box, std::string_view flag_section) {
    const int value = box.Value();
    if (value == 0 || value == 1) {
        store_report_flag(flags::report_content, "1");
        store_report_flag(flag_section, value == 1 ? "1" : "0");
    }
    derive_select_all();
}

void Form1::derive_select_all() {
    const reports::SetState state =
        reports::content_set_has_fast_ratio(yjbm)
            ? reports::set_state({Check6.Value(), Check7.Value(), Check8.Value(), Check10.Value(),
                                  Check12.Value(), Check14.Value()})
            : reports::set_state({Check6.Value(), Check7.Value(), Check8.Value(), Check10.Value(),
                                  Check12.Value()});
    if (state == reports::SetState::AllTicked) {
        Check15.set_Value(1);
        Check15.set_Caption(reports::kClearAllCaption);
    } else if (state == reports::SetState::NoneTicked) {
        Check15.set_Value(0);
        Check15.set_Caption(reports::kSelectAllCaption);
    }
}

void Form1::Check6_Click() {
    report_content_click(Check6, flags::excitation_report);
}
void Form1::Check7_Click() {
    report_content_click(Check7, flags::ratio_report);
}
void Form1::Check8_Click() {
    report_content_click(Check8, flags::rct_report);
}
void Form1::Check10_Click() {
    report_content_click(Check10, flags::burden_report);
}
void Form1::Check12_Click() {
    report_content_click(Check12, flags::polarity_report);
}
void Form1::Check14_Click() {
    report_content_click(Check14, flags::fast_ratio_report);
}

void Form1::Check15_Click() {
    const bool fast_ratio = reports::content_set_has_fast_ratio(yjbm);
    const auto store_all = [this](const char* value) {
        store_report_flag(flags::report_content, "1");
        for (const std::string_view flag :
             {flags::excitation_report, flags::ratio_report, flags::burden_report,
              flags::polarity_report, flags::rct_report}) {
            store_report_flag(flag, value);
        }
    };
    if (Check15.Value() == 1) {
        store_all("1");
        for (forms::CheckBox* box : {&Check8, &Check12, &Check6, &Check10, &Check7}) {
            box->set_Value(1);
        }
        if (fast_ratio) {
            Check14.set_Value(1);
            store_report_flag(flags::fast_ratio_report, "1");
        }
        Check15.set_Caption(reports::kClearAllCaption);
    }
    // Read again: the nested handlers may have changed it.
    if (Check15.Value() == 0) {
        store_all("0");
        if (fast_ratio) {
            Check14.set_Value(0);
            store_report_flag(flags::fast_ratio_report, "0");
        }
        for (forms::CheckBox* box : {&Check8, &Check12, &Check6, &Check10, &Check7}) {
            box->set_Value(0);
        }
        Check15.set_Caption(reports::kSelectAllCaption);
    }
}

void Form1::Check17_Click() {
    const int value = Check17.Value();
    if (value == 0 || value == 1) store_report_flag(flags::assessment, value == 1 ? "1" : "0");
}

}  // namespace app
