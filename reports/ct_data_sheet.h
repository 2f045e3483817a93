#pragma once
// The data sheet of the CT report workbook: every value of one CT test written into the
// template's data sheet, where the report blocks and charts find them. A pure function of the
// values of the report (ct_report.h), which the caller reads from the main window once per save.

#include <functional>

#include "reports/ct_report.h"

namespace sheets {
class Worksheet;
}

namespace reports {

// Writes the data sheet in its fixed order; after the raw data and the label of row 61 it calls
// `after_raw_data` (the build's progress step there). A curve index beyond its array (uin above
// 34, ww2 or ww5 above 105, or past the values given) raises run-time error 9 before anything
// is written.
void fill_ct_data_sheet(const CtReportValues& values, sheets::Worksheet& sheet,
                        const std::function<void()>& after_raw_data = {});

// The pattern of a curve or user-point voltage: two decimals above 10000, three above 1000,
// four otherwise.
const char* voltage_pattern(float volts);

}  // namespace reports
