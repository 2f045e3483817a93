#pragma once
// A CT report workbook of full size, built the way the report build drives the spreadsheet
// layer (template, data sheet, page blocks, charts, finishing), for timing and for looking at.

#include <memory>
#include <string>

#include "sheets/workbook.h"

namespace bench {

// Class P, all content, a 35-point excitation curve and two error curves of 106 points.
std::unique_ptr<sheets::Workbook> build_ct_workbook(const std::string& template_path);

}  // namespace bench
