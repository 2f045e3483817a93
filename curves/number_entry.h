#pragma once
// The check of a number typed into a readout box or a current box of the quick-add window:
// only the digits 0 to 9 and "." may stand in it (blanks around it do not count).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace curves {

struct NumberEntry {
    std::string trimmed;                // the text without leading and trailing blanks
    std::optional<std::size_t> bad_at;  // the first character that is no digit and no "."
    bool malformed = false;             // begins with "." or holds more than one "."
    // The number, when the text is one: well-formed, not blank, within the single range
    // (a value beyond it cannot be shown or converted, and counts as no number).
    std::optional<double> value;
};

NumberEntry check_number_entry(std::string_view text);

// The text before the first character that is no digit and no "." (of the trimmed text).
std::string before_bad_character(const NumberEntry& entry);

// Whether `text` shows a number within [low, high], allowing for the rounding of the decimals
// it shows: a value rounded to d decimals may lie half a unit of its last decimal beyond the
// value it was read from.
bool shows_number_within(std::string_view text, double low, double high);

}  // namespace curves
