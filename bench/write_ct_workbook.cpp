// Writes the CT workbook that the program builds for the sample CT of the report tests (class
// P, every content option), to look at it in a spreadsheet application or convert it:
//   write_ct_workbook <template.xlsx> <output.xlsx>

#include <cstdio>
#include <exception>

#include "reports/ct_workbook_build.h"
#include "tests/report_pages/sample_test_values.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_ct_workbook <template.xlsx> <output.xlsx>\n");
        return 2;
    }
    try {
        report_samples::NoWindow window;
        reports::build_ct_workbook(report_samples::ct_job(argv[1], argv[2], "P", "5P", "C-O"),
                                   window);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "write_ct_workbook: %s\n", e.what());
        return 1;
    }
    return 0;
}
