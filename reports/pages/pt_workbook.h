#pragma once
// The PT report workbook: the PT's nameplate, results and excitation points on the data sheet,
// the report sheet assembled from the PT blocks with the excitation chart, saved as a copy.

#include <functional>
#include <string>

#include "reports/ct_workbook_build.h"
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
// `template_opened` runs once the template is open. Any failure raises WorkbookError of its
// stage and leaves nothing written (the half-built workbook is dropped unsaved).
void write_pt_workbook(const PtReportValues& v, const std::string& template_path,
                       const std::string& path, const std::function<void()>& template_opened = {});

// The same build with its progress window, from opening the window to closing it. The PT build
// shows no share: the bar stands at 2 under "报告生成中......" and then "开始生成报告..." once
// the template is open, goes to 20 when the copy is written and back to 0 before the window
// goes. A failure throws and leaves the window open: the caller closes it.
void build_pt_workbook(const PtReportValues& v, const std::string& template_path,
                       const std::string& path, CtWorkbookProgress& progress);

}  // namespace reports
