#pragma once
// The report template "tmp.xlsx": the data sheet with its labels, chart X values and class
// limit tables, the block library of the CT report, and the empty report and summary sheets.
// The committed resources/tmp.xlsx is written from this (scripts/make_template).

#include "sheets/workbook.h"

namespace report_template {

// Fills an empty workbook with the template's four sheets.
void build(sheets::Workbook& book);

}  // namespace report_template
