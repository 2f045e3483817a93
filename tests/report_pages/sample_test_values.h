#pragma once
// Plausible test values of a CT and a PT, for building workbooks in tests and samples.

#include <string>

#include "reports/ct_data_sheet.h"
#include "reports/ct_workbook_build.h"
#include "reports/ct_workbook_pages.h"
#include "reports/pt_report.h"

namespace report_samples {

// A CT of the class (and accuracy) with a knee point, two burdens in the ratio grids, 20
// excitation points and 30-point error curves.
reports::CtReportValues ct_values(const std::string& ct_class, const std::string& accuracy);

// The page inputs of the same CT: model 3, every content option ticked.
reports::CtWorkbookValues ct_inputs(const std::string& ct_class, const std::string& accuracy);

// The whole CT workbook of that CT with the duty cycle: the template read, the file to write.
reports::CtWorkbookJob ct_job(const std::string& template_path, const std::string& file_path,
                              const std::string& ct_class, const std::string& accuracy,
                              const std::string& duty_cycle);

// A progress window that shows nothing.
struct NoWindow : reports::CtWorkbookProgress {
    void open() override {}
    void bring_to_front() override {}
    void show(int, const std::string&) override {}
    void close() override {}
};

// A PT with 20 excitation points.
reports::PtReportValues pt_values();

}  // namespace report_samples
