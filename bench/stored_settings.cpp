/*
 * Writes the same fixed sample values on each call, the CT and PT entries as pairs and then three
 * flags, through the settings file object the caller hands in.
 */
#include "bench/stored_settings.h"

#include <string_view>
#include <utility>

#include "settings/settings_keys.h"

namespace bench {

// Nothing is removed first, so startup_bench deletes the file before each call to give every run
// the same settings to restore.
void store_every_entry(const settings::SettingsFile& file) {
    namespace p = settings::pairs;
    // The views point at string literals, so they outlive the table. keystroke_bench later types
    // over ct_name.
    const std::pair<settings::SettingsPair, std::string_view> entries[] = {
        {p::ct_name, "LMZJ1-0.5 1000/5"},
        {p::ct_type, "LMZJ1-0.5"},
        {p::ct_serial, "2026-0417"},
        {p::ct_temperature, "25"},
        {p::ct_conversion_temperature, "75"},
        {p::ct_ipn, "1000"},
        {p::ct_isn, "5"},
        {p::ct_frequency, "50"},
        {p::ct_winding[0], "0"},
        {p::ct_winding[1], "0"},
        {p::ct_winding[2], "0"},
        {p::lower_va_5a, "2.5"},
        {p::lower_pf_5a, "0.8"},
        {p::lower_va_1a, "1"},
        {p::lower_pf_1a, "0.8"},
        {p::pt_name, "JDZ10-10"},
        {p::pt_serial, "2026-0912"},
        {p::pt_type, "JDZ10"},
        {p::pt_upn, "10000"},
        {p::pt_usn, "100V"},
        {p::pt_frequency, "50"},
    };
    for (const auto& [pair, value] : entries) file.write_pair(pair, value);
    namespace f = settings::flags;
    // A flag has no value beside it, hence write_flag here, not write_pair.
    for (std::string_view flag : {f::test_items, f::excitation, f::ratio}) {
        file.write_flag(flag, "1");
    }
}

}  // namespace bench
