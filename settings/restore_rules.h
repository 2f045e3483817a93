#pragma once
// How the start-up restore turns a stored text into a list entry.

#include <optional>
#include <string_view>

namespace settings {

// Rated secondary current: the whole text read as a number; 1 gives entry 1 ("1"), 5 entry 2
// ("5"); anything else (also a text that is no number) gives no entry.
std::optional<int> secondary_current_entry(std::string_view stored);

// Rated frequency: a leading number of 50 gives entry 0 ("50Hz"), anything else entry 1.
int frequency_entry(std::string_view stored);

// PT rated secondary voltage: the first list text equal to the stored one (letter case
// included), except that the "40V" entry is matched by the leading number 40; none: nothing.
std::optional<int> pt_secondary_voltage_entry(std::string_view stored);

}  // namespace settings
