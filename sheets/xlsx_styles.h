#pragma once
// The cell formats of an .xlsx style part, taken into a workbook's format table.

#include <optional>
#include <string_view>
#include <vector>

#include "sheets/cell_format.h"

namespace sheets {

class Workbook;
struct XmlNode;

// For each cell style of the part (the "s" of a cell), the index of its format in the book.
std::vector<int> read_cell_styles(const XmlNode& styles, Workbook& book);

// A colour element (rgb="FFRRGGBB" or indexed="n"); nullopt for automatic and theme colours.
std::optional<Rgb> read_color(const XmlNode* color);

// "RRGGBB" or "AARRGGBB" as a colour; nullopt for other text.
std::optional<Rgb> read_color_value(std::string_view hex);

// Parses a number of an attribute; the fallback for absent or damaged text.
double number_attr(std::string_view text, double fallback);

}  // namespace sheets
