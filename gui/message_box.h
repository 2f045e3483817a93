#pragma once
// A modal message box with the program's buttons, icons and Chinese button texts.

#include <QString>

#include "platform/runtime.h"

class QWidget;

namespace gui {

// Shows the box and waits for the operator. Closing the box without a button (Esc, close box)
// answers as its cancel button, or as its only button.
platform::MsgAnswer run_message_box(QWidget* parent, const QString& text,
                                    platform::MsgButtons buttons, platform::MsgIcon icon,
                                    const QString& title);

}  // namespace gui
