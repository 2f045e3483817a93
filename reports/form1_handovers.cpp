// Form1: where a save or a button hands over to another part of the program that is built
// apart: the workbooks of the spreadsheet side and the copy to a removable disk.

#include "app/form1.h"

namespace app {

// The CT report workbook of the save just made (its day folder exists, report_state holds the
// counter and the assessment line). Built by the spreadsheet side; nothing to do without it.
void Form1::report_excel() {}

// The PT report workbook, likewise.
void Form1::pt_excel() {}

// The copy of a report root to a removable disk: the sync window takes `mode` ("sync_ct" or
// "sync_pt") and hides the main window while it works. Until the sync window exists the mode
// is only kept, and the main window stays as it is.
void Form1::hand_over_to_sync(const std::string& mode) {
    report_state.sync_mode = mode;
}

}  // namespace app
