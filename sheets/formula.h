#pragma once
// Formulas as the blocks carry them: relative references move with a copied block, absolute
// ones ("$C$2") stay; and the value a simple formula shows (a reference, a text, a number, or
// such terms joined with "&"), which the writer stores beside the formula so that a reader
// that does not recalculate shows it.

#include <string>
#include <string_view>

#include "sheets/cell_value.h"

namespace sheets {

class Workbook;
class Worksheet;

// The formula with its relative row and column references moved by the given amounts;
// a reference moved off the sheet becomes "#REF!". Texts in quotes and sheet names are kept.
std::string move_references(std::string_view formula, int rows, int cols);

// The value of a formula of the simple kind on the given sheet; nullopt for anything else
// (functions, arithmetic) or a reference to a sheet that does not exist.
std::optional<CellValue> evaluate_simple(const Workbook& book, const Worksheet& sheet,
                                         std::string_view formula);

}  // namespace sheets
