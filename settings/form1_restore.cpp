// Form1: the settings restore at start-up. Every stored value is applied by setting its
// control, whose own handling runs as after an operator's entry and stores the value back; the
// restore itself writes nothing. Each read sees what the handling of the previous step stored.

#include "app/form1.h"
#include "forms/error_regime.h"
#include "settings/restore_check_boxes.h"
#include "settings/restore_rules.h"

namespace app {

using forms::skip_on_error;

void Form1::restore_settings() {
    namespace pairs = settings::pairs;
    // From here on the program folder is known: the handlers store what they are given.
    settings_state.settings_writable = true;
    const settings::SettingsFile file = settings_file();

    // Test items under their gate.
    settings_state.ini_buf.assign(settings::kFlagBuffer, ' ');
    settings::restore_test_items({Check1, Check2, Check3, Check4, Check5, Check13, Check11}, file,
                                 settings_state.ini_buf.size());
    settings::restore_report_content({Check6, Check7, Check8, Check10, Check12, Check14, Check15},
                                     file, settings_state.ini_buf.size());

    settings_state.ini_buf.assign(settings::kValueBuffer, ' ');
    const std::size_t buffer = settings_state.ini_buf.size();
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
        skip_on_error([&] { restore_lower_burden(); });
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

    settings::restore_assessment_option(Check17, file, buffer);
}

}  // namespace app
