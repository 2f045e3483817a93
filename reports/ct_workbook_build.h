#pragma once
// The CT report workbook, built from the template in one run: the data sheet filled, the pages
// assembled, the summary sheet made, the sheets finished and named, and a copy written under
// the report's name. The template file itself is only read.
//
// A failure at any step (the template missing or damaged, a refused spreadsheet call, a file
// that cannot be written) raises and leaves nothing behind: the workbook in memory goes with
// the build, and the copy is written whole or not at all.

#include <stdexcept>
#include <string>

#include "reports/ct_data_sheet.h"
#include "reports/ct_workbook_pages.h"
#include "reports/workbook_failure.h"

namespace reports {

// The progress window as the build drives it (bar of 0 to 20).
class CtWorkbookProgress {
  public:
    virtual ~CtWorkbookProgress() = default;
    // Shown in the middle of the screen with its bar's maximum at 20.
    virtual void open() = 0;
    // Given the focus and shown again, in front of the other windows.
    virtual void bring_to_front() = 0;
    // The bar at `bar` under `caption`, both on the screen before the build goes on: the build
    // does not return to the event loop until it ends.
    virtual void show(int bar, const std::string& caption) = 0;
    virtual void close() = 0;
};

struct CtWorkbookJob {
    std::string template_path;  // host path of the template
    std::string file_path;      // host path of the copy to write
    CtReportValues data;        // the values of the report, for the data sheet
    CtWorkbookValues pages;
};

// The caption of a progress step: "报告已完成" followed by the percentage (the bar's value
// times 5) and "%"; at the last step (20) "报告已完成" alone.
std::string progress_caption(int step);

// Runs the whole build, from opening the progress window to closing it after the copy was
// written. Any failure raises WorkbookError and leaves the window open: the caller closes
// it.
void build_ct_workbook(const CtWorkbookJob& job, CtWorkbookProgress& progress);

}  // namespace reports
