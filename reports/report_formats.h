#pragma once
// Number texts of the report files.

#include <optional>
#include <string>

namespace reports {

// Voltages: above 10000 two decimals, above 1000 three, otherwise four (both limits strict).
std::string voltage_text(double volts);
// Currents: six decimals.
std::string current_text(double amps);
// Error-curve points (M and ZL): two to four decimals.
std::string curve_point_text(double value);
// A count that may never have been set: its decimal text, "" when unset.
std::string count_text(const std::optional<int>& count);

}  // namespace reports
