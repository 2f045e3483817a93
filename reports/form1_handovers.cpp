// Form1: where a save hands over to the spreadsheet side that builds the workbooks.

#include "app/form1.h"

namespace app {

// The CT report workbook of the save just made (its day folder exists, report_state holds the
// counter and the assessment line). Built by the spreadsheet side; nothing to do without it.
void Form1::report_excel() {}

// The PT report workbook, likewise.
void Form1::pt_excel() {}

}  // namespace app
