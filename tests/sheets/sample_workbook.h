#pragma once
// A small workbook with every kind of content the writer handles, for the read-back tests and
// the independent check.

#include "sheets/workbook.h"

namespace sheets_test {

// Sheets "Data" (hidden), "Library" (hidden), "Report" (active, charts, merges, formats),
// "Extra" (a picture).
void build_sample(sheets::Workbook& book);

// A 2x2 PNG.
std::vector<unsigned char> tiny_png();

}  // namespace sheets_test
