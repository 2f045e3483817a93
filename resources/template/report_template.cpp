#include "resources/template/report_template.h"

#include "resources/template/template_sections.h"

namespace report_template {

void build(sheets::Workbook& book) {
    sheets::Worksheet& data = book.add_sheet("Sheet1");
    sheets::Worksheet& library = book.add_sheet("Sheet2");
    // The report and summary sheets print on A4, every column on the page.
    const sheets::PageSetup a4_one_page_wide{9, true, 0, 0.75, {}};
    book.add_sheet("Sheet3").set_page_setup(a4_one_page_wide);
    book.add_sheet("Sheet4").set_page_setup(a4_one_page_wide);
    data_sheet(data);
    data.set_column_width(2, 2, 22);
    ct_report_blocks(library);
    summary_blocks(library);
    pt_blocks(library);
    data.activate();
}

}  // namespace report_template
