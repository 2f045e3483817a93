#pragma once
// The program as the executable runs it: the Qt application's look, the runtime with the
// installation's serial devices, the main window and the event loop.

namespace gui {

// Everything after QApplication exists; returns the exit code.
int run_program();

// The UI font (the CJK family when installed) and the style every window uses.
void set_up_look();

}  // namespace gui
