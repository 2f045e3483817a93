#pragma once
// A CT report workbook of full size, built the way the report build drives the spreadsheet
// layer (template, data sheet, page blocks, charts, finishing), for timing and for looking at.

#include <memory>
#include <string>

#include "reports/ct_workbook_build.h"
#include "sheets/workbook.h"

namespace bench {

// Class P, all content, a 35-point excitation curve and two error curves of 106 points.
std::unique_ptr<sheets::Workbook> build_ct_workbook(const std::string& template_path);

// The same test as a job of the program's own build sequence (reports::build_ct_workbook).
reports::CtWorkbookJob ct_workbook_job(const std::string& template_path,
                                       const std::string& file_path);

// A progress window that shows nothing.
class NoProgress : public reports::CtWorkbookProgress {
  public:
    void open() override {}
    void bring_to_front() override {}
    void set_bar(int) override {}
    void set_label(const std::string&) override {}
    void close() override {}
};

}  // namespace bench
