#pragma once
// Saves a workbook as an .xlsx file (the workbook's copy, as SaveCopyAs writes it).

#include <string>

namespace sheets {

class Workbook;

// Name of the hidden sheet that holds the numbers of series that carry numbers of their own
// (an .xlsx series refers to cells); written only when such a series exists, and taken back
// into the series by the reader.
inline constexpr const char* kChartValuesSheet = "_chart_values";

// Writes the whole file or nothing: the workbook goes to a temporary file beside the path,
// flushed to the disk, which then replaces the path (an existing read-only file stays). A
// sheets::Error when the folder is missing or the file cannot be written.
void save_xlsx(const Workbook& book, const std::string& path);

}  // namespace sheets
