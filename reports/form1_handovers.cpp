// Form1: where the PT save hands over to the spreadsheet side that builds its workbook (the CT
// workbook: reports/form1_ct_workbook.cpp).

#include "app/form1.h"

namespace app {

// The PT report workbook of the save just made on `day` (its day folder exists).
void Form1::pt_excel(const std::string& /*day*/) {}

}  // namespace app
