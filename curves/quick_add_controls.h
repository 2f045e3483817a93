#pragma once
// The main window's controls that are off while the quick-add window is open: the tab
// control, the curve buttons, the test start, the cursor buttons, the readout boxes with their
// labels and the two add buttons.

namespace app {
class Form1;
}

namespace curves {

void disable_quick_add_controls(app::Form1& f);
void enable_quick_add_controls(app::Form1& f);

}  // namespace curves
