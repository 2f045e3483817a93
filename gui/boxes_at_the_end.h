#pragma once
// Once the program is to end from outside, nothing waits for the operator: the boxes and
// dialogs that are open are answered with what goes no further.

namespace gui {

// Closes every open modal box and dialog: a message box as its Cancel, No, Abort or OK
// button (the first of these it has), any other dialog as cancelled.
void close_open_boxes();

}  // namespace gui
