#pragma once
// A workbook opened from the committed template with the data sheet of a sample CT filled, and
// the way back from a written file.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "reports/ct_data_sheet.h"
#include "reports/ct_workbook_pages.h"
#include "sheets/range.h"
#include "sheets/workbook.h"
#include "sheets/xlsx_reader.h"
#include "sheets/xlsx_writer.h"
#include "tests/report_pages/sample_test_values.h"
#include "tests/support/report_template.h"
#include "tests/support/temp_folder.h"

namespace report_pages_test {

inline std::string template_path() {
    return test_support::report_template_path();
}

class TemplateBook : public ::testing::Test {
  protected:
    std::unique_ptr<sheets::Workbook> book = sheets::open_xlsx(template_path());
    sheets::Worksheet& data = book->sheet("Sheet1");
    sheets::Worksheet& report = book->sheet("Sheet3");
    sheets::Worksheet& summary = book->sheet("Sheet4");
    reports::CtWorkbookBuild build{*book};
    test_support::TempFolder folder;

    void fill(const reports::CtReportValues& v) { reports::fill_ct_data_sheet(v, data); }
    reports::CtWorkbookValues sample(const std::string& ct_class, const std::string& accuracy) {
        fill(report_samples::ct_values(ct_class, accuracy));
        return report_samples::ct_inputs(ct_class, accuracy);
    }
    // Writes the workbook and reads it back, so that what is checked is what the file holds.
    std::unique_ptr<sheets::Workbook> written() {
        const std::string path = (folder / "book.xlsx").string();
        sheets::save_xlsx(*book, path);
        return sheets::open_xlsx(path);
    }
    // The text of a series source's range on its sheet ("Sheet1!$C$69:$C$88" style, as A1).
    static std::string range_of(const sheets::SeriesData& d) {
        return d.ref ? sheets::to_a1(d.ref->range) : std::string("(numbers)");
    }
    // The row a block's first cell landed on: the first row of the sheet whose column A (or B)
    // holds the same content as the block's first cell.
    bool block_at(const sheets::Worksheet& sheet, const char* block, int row) {
        const sheets::RangeAddress b = sheets::range_or_fail(block);
        for (int r = 0; r < b.row_count(); ++r) {
            for (int c = b.first_col; c <= b.last_col; ++c) {
                const sheets::Cell* from = book->sheet("Sheet2").find({b.first_row + r, c});
                if (!from || (sheets::is_empty(from->value) && from->formula.empty())) continue;
                const sheets::Cell* to = sheet.find({row + r, c});
                if (!to) return false;
                return to->formula == from->formula && to->value == from->value;
            }
        }
        return false;
    }
};

}  // namespace report_pages_test
