#pragma once
// The number rules of the burden, lower-limit burden and temperature entries.

#include <optional>
#include <string>
#include <string_view>

#include "settings/settings_keys.h"

namespace settings {

// The whole text read as one number (blanks around it allowed), or nothing for a text that is
// not a number ("", "?", "5?", "-"): never an error.
std::optional<double> whole_number(std::string_view text);

// The rated power factor that a rated burden implies: below 5 VA "1.0", from 5 VA on "0.8";
// nothing for a burden that is not a number (the power factor is then left as it is).
std::optional<std::string> power_factor_for_burden(std::string_view rated_va);

// Whether the lower-limit burden must come down to the rated burden: only a numeric rated
// burden below the lower limit does ("?", an empty or a half-typed burden never does).
bool lower_limit_above_burden(std::string_view rated_va, float lower_burden_va);

// The settings pairs of the lower-limit burden for the rated secondary current shown: "5" and
// "1" each have theirs; any other text has none.
struct LowerBurdenPairs {
    const SettingsPair& va;
    const SettingsPair& pf;
};
std::optional<LowerBurdenPairs> lower_burden_pairs(std::string_view rated_isn);

// The winding resistance converted to another temperature, as shown in Text70.
struct ResistanceConversion {
    double rct_measured;                // at the test temperature (ohm)
    bool measurement_shown;             // the resistance box holds a measured value
    std::string_view test_temperature;  // the CT temperature at the measurement (degC)
    std::string_view target;            // the temperature to convert to (degC)
};

// R(T) = (T + 234.5) * Rct / (Tct + 234.5), formatted "#0.0000", with T the leading number of
// the target text ("-" gives 0); nothing when there is no measurement, when the target is
// empty, when the test temperature is not a number, or when a temperature lies at or below
// -234.5 degC (where copper's resistance would vanish or turn negative).
std::optional<std::string> converted_resistance(const ResistanceConversion& in);

}  // namespace settings
