// Form1: binding of the report tab's controls, the report-content options and the report
// file-name box.

#include "app/form1.h"

namespace app {

void Form1::bind_reports_events() {
    Check6.Click = on(&Form1::Check6_Click);
    Check7.Click = on(&Form1::Check7_Click);
    Check8.Click = on(&Form1::Check8_Click);
    Check10.Click = on(&Form1::Check10_Click);
    Check12.Click = on(&Form1::Check12_Click);
    Check14.Click = on(&Form1::Check14_Click);
    Check15.Click = on(&Form1::Check15_Click);
    Check17.Click = on(&Form1::Check17_Click);
    Text55.Change = on(&Form1::Text55_Change);
    Command22.Click = on(&Form1::Command22_Click);
    Command27.Click = on(&Form1::Command27_Click);
    Command30.Click = on(&Form1::Command30_Click);
    Command29.bind(&forms::Control::Click, on(&Form1::Command29_Click));
    CommandButton1.bind(&forms::Control::Click, on(&Form1::CommandButton1_Click));
}

// The CT report's file name goes into a file name as the report name does: the characters a
// file name may not hold are reported and removed.
void Form1::Text55_Change() {
    check_file_name(Text55);
}

}  // namespace app
