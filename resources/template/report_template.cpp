#include "resources/template/report_template.h"

#include "resources/template/template_sections.h"

namespace report_template {

void build(sheets::Workbook& book) {
    sheets::Worksheet& data = book.add_sheet("Sheet1");
    sheets::Worksheet& library = book.add_sheet("Sheet2");
    book.add_sheet("Sheet3");
    book.add_sheet("Sheet4");
    data_sheet(data);
    data.set_column_width(2, 2, 22);
    ct_report_blocks(library);
    data.activate();
}

}  // namespace report_template
