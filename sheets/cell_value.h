#pragma once
// What a cell holds, and the two conversions the builders rely on: a text written into a cell
// is stored as a number when it is a number as a whole (as if typed), and a value read back is
// shown as text the way the program's run time shows it (1 as "1", 0.5 as "0.5").

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace sheets {

using CellValue = std::variant<std::monostate, double, std::string, bool>;

inline bool is_empty(const CellValue& v) {
    return std::holds_alternative<std::monostate>(v);
}

// The number a text stands for as a whole: blanks around, an optional sign, digits with at most
// one point, an optional exponent ("12", " -0.5 ", "1.5E+3"). Other texts give nullopt.
std::optional<double> numeric_text(std::string_view text);

// A text as a cell takes it: "" empties the cell, a numeric text becomes its number, any other
// text (also " ") stays text.
CellValue value_from_text(std::string_view text);

// A number as text with up to 15 significant digits, no trailing zeros, an exponent as "1E+15"
// or "1E-05" outside 1E-4 .. 1E15.
std::string number_text(double value);

// A value as text: "" for empty, number_text for numbers, "True"/"False" for booleans.
std::string value_text(const CellValue& value);

}  // namespace sheets
