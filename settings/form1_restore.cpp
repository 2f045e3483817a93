// Form1: the settings restore at start-up. Every stored value is applied by setting its
// control, whose own handling runs as after an operator's entry and stores the value back; the
// restore itself writes nothing. Each read sees what the handling of the previous step stored.

#include <utility>

#include "app/error_regime.h"
#include "app/form1.h"
#include "settings/form1_settings_store.h"
#include "settings/restore_rules.h"

namespace app {

namespace {

constexpr const char* kClearAllCaption = "全清";

using settings::SettingsFile;

// The report-content boxes, when the report subsystem's controls are part of the form.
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
        namespace flags = settings::flags;
        if (!file.flag_set(flags::report_content, buffer)) {
            for (forms::CheckBox* box : {&form.Check6, &form.Check7, &form.Check8, &form.Check10,
                                         &form.Check12, &form.Check15, &form.Check14}) {
                skip_on_error([&] { box->set_Value(1); });
            }
            return;
        }
        const std::pair<std::string_view, forms::CheckBox*> items[] = {
            {flags::rct_report, &form.Check8},       {flags::excitation_report, &form.Check6},
            {flags::polarity_report, &form.Check12}, {flags::ratio_report, &form.Check7},
            {flags::burden_report, &form.Check10},   {flags::fast_ratio_report, &form.Check14}};
        for (const auto& [flag, box] : items) {
            if (file.flag_number(flag, buffer) == 1) skip_on_error([&] { box->set_Value(1); });
        }
        bool all = true;
        for (forms::CheckBox* box : {&form.Check6, &form.Check14, &form.Check7, &form.Check8,
                                     &form.Check10, &form.Check12}) {
            all = all && box->Value() == 1;
        }
        if (all) {
            skip_on_error([&] { form.Check15.set_Value(1); });
            skip_on_error([&] { form.Check15.set_Caption(kClearAllCaption); });
        }
    }
}

// The option to save the assessment with the CT report, when its box is part of the form.
template <class Form>
void restore_assessment_option(Form& form, const SettingsFile& file, std::size_t buffer) {
    if constexpr (requires { form.Check17; }) {
        const int value = file.flag_set(settings::flags::assessment, buffer) ? 1 : 0;
        skip_on_error([&] { form.Check17.set_Value(value); });
    }
}

}  // namespace

void Form1::restore_settings() {
    namespace flags = settings::flags;
    namespace pairs = settings::pairs;
    // From here on the program folder is known: the handlers store what they are given.
    settings_writable = true;
    const SettingsFile file = settings::program_settings_file();

    // Test items, under their gate.
    ini_buf.assign(settings::kFlagBuffer, ' ');
    if (file.flag_set(flags::test_items, ini_buf.size())) {
        const std::pair<std::string_view, forms::CheckBox*> items[] = {
            {flags::rct, &Check1},
            {flags::excitation, &Check5},
            {flags::demagnetization, &Check4},
            {flags::polarity, &Check2},
            {flags::ratio, &Check3},
            {flags::fast_ratio, &Check13}};
        for (const auto& [flag, box] : items) {
            if (file.flag_set(flag, ini_buf.size())) skip_on_error([&] { box->set_Value(1); });
        }
        bool all = true;
        for (forms::CheckBox* box : {&Check1, &Check2, &Check3, &Check4, &Check5, &Check13}) {
            all = all && box->Value() == 1;
        }
        if (all) {
            skip_on_error([&] { Check11.set_Value(1); });
            skip_on_error([&] { Check11.set_Caption(kClearAllCaption); });
        }
    }
    restore_report_content(*this, file, ini_buf.size());

    ini_buf.assign(settings::kValueBuffer, ' ');
    const std::size_t buffer = ini_buf.size();
    std::string value;

    // Lower-limit burden: only a metering CT has one.
    if (ct_params[ct::ct_class] != "M") {
        skip_on_error([&] { Combo14[0].set_Enabled(false); });
        skip_on_error([&] { Combo14[1].set_Enabled(false); });
        skip_on_error([&] { Label18[1].set_Enabled(false); });
    } else {
        skip_on_error([&] { Combo14[0].set_Enabled(true); });
        skip_on_error([&] { Combo14[1].set_Enabled(true); });
        skip_on_error([&] { Label18[1].set_Enabled(true); });
        const std::string isn = Combo7.Text();
        const settings::SettingsPair* va = isn == "5"   ? &pairs::lower_va_5a
                                           : isn == "1" ? &pairs::lower_va_1a
                                                        : nullptr;
        const settings::SettingsPair* pf = isn == "5"   ? &pairs::lower_pf_5a
                                           : isn == "1" ? &pairs::lower_pf_1a
                                                        : nullptr;
        if (va != nullptr && file.read_pair(*va, value)) {
            skip_on_error([&] { Combo14[0].set_Text(value); });
        }
        if (pf != nullptr && file.read_pair(*pf, value)) {
            skip_on_error([&] { Combo14[1].set_Text(value); });
        }
    }

    // Rated currents: a default is applied (and so stored) when nothing is stored.
    const std::string ipn = file.read_pair(pairs::ct_ipn, value) ? value : "300";
    skip_on_error([&] { Combo6.set_Text(ipn); });
    if (file.flag_set(pairs::ct_isn.flag_section, buffer)) {
        const auto entry = settings::secondary_current_entry(
            file.read(pairs::ct_isn.value_section, pairs::ct_isn.key, buffer));
        if (entry) skip_on_error([&] { Combo7.set_ListIndex(*entry); });
    } else {
        skip_on_error([&] { Combo7.set_ListIndex(2); });
    }

    // The other pairs, each only when its flag is set.
    auto restore = [&](const settings::SettingsPair& pair, auto&& apply) {
        if (!file.flag_set(pair.flag_section, buffer)) return;
        const std::string stored = file.read(pair.value_section, pair.key, buffer);
        skip_on_error([&] { apply(stored); });
    };
    for (int i = 0; i < 3; ++i) {
        restore(pairs::ct_winding[i], [&](const std::string& v) { Combo20[i].set_Text(v); });
    }
    restore(pairs::ct_frequency,
            [&](const std::string& v) { Combo8.set_ListIndex(settings::frequency_entry(v)); });
    restore(pairs::ct_temperature, [&](const std::string& v) { Text30.set_Text(v); });
    restore(pairs::ct_conversion_temperature, [&](const std::string& v) { Combo13.set_Text(v); });
    restore(pairs::pt_frequency,
            [&](const std::string& v) { Combo19.set_ListIndex(settings::frequency_entry(v)); });
    restore(settings::restore_pairs::ct_name, [&](const std::string& v) { Text10.set_Text(v); });
    restore(pairs::ct_serial, [&](const std::string& v) { Text13.set_Text(v); });
    restore(pairs::ct_type, [&](const std::string& v) { Text12.set_Text(v); });
    restore(settings::restore_pairs::pt_name, [&](const std::string& v) { Text39.set_Text(v); });
    restore(pairs::pt_serial, [&](const std::string& v) { Text63.set_Text(v); });
    restore(settings::restore_pairs::pt_type, [&](const std::string& v) { Text64.set_Text(v); });
    restore(pairs::pt_upn, [&](const std::string& v) { Text25.set_Text(v); });
    restore(pairs::pt_usn, [&](const std::string& v) {
        if (const auto entry = settings::pt_secondary_voltage_entry(v)) {
            Combo16.set_ListIndex(*entry);
        }
    });

    restore_assessment_option(*this, file, buffer);
}

}  // namespace app
