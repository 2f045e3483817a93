#pragma once
// The report sheet of a CT workbook, page after page: page 1, the error pages, the excitation
// and error-curve pages. The data sheet is filled before; the summary sheet and the end steps
// follow.

#include "reports/pages/block_copy.h"
#include "reports/pages/ct_page_inputs.h"

namespace sheets {
class Workbook;
}

namespace reports {

void build_ct_report_pages(const CtPageInputs& in, sheets::Workbook& book, RowCursor& cursor,
                           const ProgressStep& progress);

}  // namespace reports
