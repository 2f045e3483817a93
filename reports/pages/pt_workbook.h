#pragma once
// The PT report workbook: the PT's nameplate, results and excitation points on the data sheet,
// the report sheet assembled from the PT blocks with the excitation chart, saved as a copy.

#include <functional>
#include <string>

#include "reports/pages/block_copy.h"
#include "reports/pt_report.h"

namespace reports {

// Writes rows 229 to 251 + uin of the data sheet (B229 only with the chart). A point index
// beyond the arrays (or above 34) raises run-time error 9 before anything is written.
void fill_pt_data_sheet(const PtReportValues& v, sheets::Worksheet& data);

// The report sheet: head block, result row by model, excitation block and chart (not for
// model 5), footer; then the date format of S5, the other sheets hidden, "Report" first.
void build_pt_report_sheet(const PtReportValues& v, sheets::Workbook& book);

// The whole build: opens the template, fills and assembles it and saves the copy at `path`.
// `template_opened` runs once the template is open. Any failure throws and leaves nothing
// written (the half-built workbook is dropped unsaved).
void write_pt_workbook(const PtReportValues& v, const std::string& template_path,
                       const std::string& path, const std::function<void()>& template_opened = {});

}  // namespace reports
