#pragma once
// Drawing a window while the program works without returning to the event loop (the report
// workbook is built inside one handler): its progress is put on the screen now, not after
// the work.

#include <QWidget>

namespace gui {

// Draws `window` now. A window just shown is first waited for until the window system has put
// it on the screen (at most a short while). No operator input is taken here, and the
// program's own deliveries wait for the running handler.
void draw_window_now(QWidget& window);

}  // namespace gui
