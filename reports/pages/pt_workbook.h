#pragma once
// The PT report workbook: the PT's nameplate, results and excitation points on the data sheet,
// the report sheet assembled from the PT blocks with the excitation chart, saved as a copy.

#include <cstdint>
#include <string>
#include <vector>

#include "reports/pages/ct_page_inputs.h"

namespace sheets {
class Workbook;
class Worksheet;
}  // namespace sheets

namespace reports {

struct PtWorkbookValues {
    std::string report_name;      // Text39
    std::string test_date;        // Text57
    std::string test_time;        // Text62
    std::string serial;           // Text63
    std::string pt_type;          // Text64
    std::string rated_primary;    // Text25 (kV)
    std::string primary_pair;     // Combo17
    std::string rated_secondary;  // Combo16
    std::string secondary_pair;   // Combo18
    std::string frequency;        // Combo19
    std::string winding;          // Text26
    std::string ratio;            // Text38
    std::string polarity;         // Text31
    std::string ratio_error;      // Text72
    float sec_rct = 0;            // secondary winding resistance, ohms
    int uin = 0;
    std::vector<float> exc_urms, exc_irms, exc_ipeak;
    std::string standard;  // "60044-6": peak currents
    int yjbm = 0;
    std::int16_t pt_count = 0;
};

// Writes rows 229 to 251 + uin of the data sheet (B229 only with the chart). A point index
// beyond the arrays raises run-time error 9 before anything is written.
void fill_pt_data_sheet(const PtWorkbookValues& v, sheets::Worksheet& data);

// The report sheet: head block, result row by model, excitation block and chart (not for
// model 5), footer; then the date format of S5, the other sheets hidden, "Report" first.
void build_pt_report_sheet(const PtWorkbookValues& v, sheets::Workbook& book);

// "PT__" name "_" counter ".xlsx" (two underscores: the prefix and the separator).
std::string pt_workbook_file_name(const std::string& report_name, std::int16_t pt_count);

// The whole build: opens the template, fills and assembles it and saves the copy at `path`.
// The progress window shows step 2 before the template is opened. Any failure throws and
// leaves nothing written (the half-built workbook is dropped unsaved).
void write_pt_workbook(const PtWorkbookValues& v, const std::string& template_path,
                       const std::string& path, const ProgressStep& progress = {});

}  // namespace reports
