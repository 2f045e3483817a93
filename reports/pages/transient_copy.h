#pragma once
// For the transient classes the report sheet is kept whole in a hidden copy "Report_extra";
// with the excitation in the report the visible sheet then ends after the excitation page.

#include "reports/pages/ct_page_inputs.h"

namespace sheets {
class Workbook;
}

namespace reports {

bool is_transient_class(const std::string& ct_class);

// Copies the report sheet after the summary sheet, hides and names the copy, and, when the
// excitation is in the report, cuts the diagrams and the error-curve pages from the report sheet.
void copy_transient_report(const CtPageInputs& in, sheets::Workbook& book);

}  // namespace reports
