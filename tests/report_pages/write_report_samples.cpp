// Writes sample workbooks built from the committed template by the workbook builds, for looking
// at them in a spreadsheet application: a P, an M (0.2S) and a TPY CT and a PT.
// Usage: write_report_samples <template.xlsx> <folder>

#include <cstdio>
#include <exception>
#include <string>

#include "reports/ct_workbook_build.h"
#include "reports/pages/pt_workbook.h"
#include "reports/report_names.h"
#include "tests/report_pages/sample_test_values.h"

namespace {

struct NoWindow : reports::CtWorkbookProgress {
    void open() override {}
    void bring_to_front() override {}
    void set_bar(int) override {}
    void set_label(const std::string&) override {}
    void close() override {}
};

void ct_sample(const std::string& tmpl, const std::string& folder, const std::string& ct_class,
               const std::string& accuracy, const std::string& duty_cycle) {
    reports::CtWorkbookJob job;
    job.template_path = tmpl;
    job.file_path = folder + "/" + reports::ct_workbook_file_name(ct_class, "1");
    job.data = report_samples::ct_values(ct_class, accuracy);
    job.data.settings.duty_cycle = duty_cycle;
    job.pages = report_samples::ct_inputs(ct_class, accuracy);
    job.pages.duty_cycle = duty_cycle;
    NoWindow window;
    reports::build_ct_workbook(job, window);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_report_samples <template.xlsx> <folder>\n");
        return 2;
    }
    try {
        const std::string tmpl = argv[1], folder = argv[2];
        ct_sample(tmpl, folder, "P", "5P", "C-O");
        ct_sample(tmpl, folder, "M", "0.2S", "C-O");
        ct_sample(tmpl, folder, "TPY", "TPY", "C-O-C-O");
        reports::write_pt_workbook(report_samples::pt_values(), tmpl,
                                   folder + "/" + reports::pt_workbook_file_name("N", "3"));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "write_report_samples: %s\n", e.what());
        return 1;
    }
    return 0;
}
