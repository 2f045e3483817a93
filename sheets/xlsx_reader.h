#pragma once
// Opens an .xlsx file as a workbook: sheets with their order, names and visibility, cells with
// shared strings, numbers, booleans and formulas, cell formats (number format, font, fill,
// borders, alignment), merged areas, column widths, row heights, selection and active sheet,
// pictures with their names, and charts (type, series, titles, axes, legend).

#include <memory>
#include <string>

namespace sheets {

class Workbook;

// A sheets::Error when the file is missing or damaged; nothing of a damaged file is half-read.
std::unique_ptr<Workbook> open_xlsx(const std::string& path);

}  // namespace sheets
