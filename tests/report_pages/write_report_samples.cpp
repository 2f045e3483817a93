// Writes sample workbooks built from the committed template, for looking at them in a
// spreadsheet application: a P, an M (0.2S) and a TPY CT and a PT.
// Usage: write_report_samples <template.xlsx> <folder>

#include <cstdio>
#include <exception>
#include <string>

#include "reports/ct_data_sheet.h"
#include "reports/pages/ct_pages.h"
#include "reports/pages/pt_workbook.h"
#include "reports/pages/summary_sheet.h"
#include "reports/pages/transient_copy.h"
#include "sheets/range.h"
#include "sheets/workbook.h"
#include "sheets/xlsx_reader.h"
#include "sheets/xlsx_writer.h"
#include "tests/report_pages/sample_test_values.h"

namespace {

// The end of a CT build as the workbook build finishes it: widths, date format, hidden sheets,
// the transient copy, the names.
void finish(const reports::CtPageInputs& in, sheets::Workbook& book) {
    book.sheet("Sheet3").set_all_column_widths(3);
    book.sheet("Sheet4").set_all_column_widths(3);
    book.sheet("Sheet3").range("s5").set_number_format("yyyy-m-d h:mm");
    book.sheet("Sheet1").set_visible(false);
    book.sheet("Sheet2").set_visible(false);
    reports::copy_transient_report(in, book);
    book.sheet("Sheet4").set_name("Report_simple");
    book.sheet("Sheet3").range("a14").select();
    book.sheet("Sheet3").set_name("Report");
}

void ct_sample(const std::string& tmpl, const std::string& folder, const std::string& ct_class,
               const std::string& accuracy, const std::string& duty_cycle) {
    auto book = sheets::open_xlsx(tmpl);
    auto values = report_samples::ct_values(ct_class, accuracy);
    values.duty_cycle = duty_cycle;
    reports::fill_ct_data_sheet(values, book->sheet("Sheet1"));
    auto in = report_samples::ct_inputs(ct_class, accuracy);
    in.duty_cycle = duty_cycle;
    reports::RowCursor cursor;
    reports::build_ct_report_pages(in, *book, cursor, {});
    reports::build_summary_sheet(in, *book, cursor);
    finish(in, *book);
    sheets::save_xlsx(*book, folder + "/CT_" + ct_class + ".xlsx");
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
        const auto pt = report_samples::pt_values();
        reports::write_pt_workbook(pt, tmpl,
                                   folder + "/" + reports::pt_workbook_file_name("N", 3));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "write_report_samples: %s\n", e.what());
        return 1;
    }
    return 0;
}
