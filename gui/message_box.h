#pragma once
// A modal message box with the program's buttons, icons and Chinese button texts.

#include <QString>

#include "platform/runtime.h"

class QMessageBox;
class QWidget;

namespace gui {

// Shows the box and waits for the operator. Closing the box without a button (Esc, close box)
// answers as its cancel button, or as its only button.
platform::MsgAnswer run_message_box(QWidget* parent, const QString& text,
                                    platform::MsgButtons buttons, platform::MsgIcon icon,
                                    const QString& title);

// Room that the window manager's title bar takes besides the title text: the window icon and
// the minimise, maximise and close buttons, with their margins (pixels).
inline constexpr int kTitleBarRoom = 140;

// Widens the box, whatever its text, so that the title bar shows the whole title: a box with a
// short text would otherwise be narrower than its title ("停止输出" cut to "停…").
void fit_title(QMessageBox& box);

}  // namespace gui
