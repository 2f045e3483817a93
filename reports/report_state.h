#pragma once
// What the main window keeps for its report saves between two saves.

#include <cstdint>
#include <string>

#include "reports/report_store.h"

namespace reports {

struct ReportState {
    // The CT report counter as last read from "Autoflag.ini" (blanks removed), "" until a
    // value was read; after a save, the counter in the name of the file written.
    std::string ct_count;
    // Whether the operator was told that the stored CT counter is no number.
    bool damaged_ct_count_told = false;
    // The PT report counter as last read; 0 until a value was read.
    std::int16_t pt_count = 0;
    // The assessment summaries of the last CT save: the workbook's and the report file's.
    std::string assess_text;
    std::string assess_text_en;
    // The report file of the last save that wrote one.
    WrittenReport last_report;
};

}  // namespace reports
